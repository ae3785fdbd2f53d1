# One case of descriptor_cell_writes.cpp, compiled (syntax only) with the
# project's compiler, flags and include folders twice: against ClassTable,
# where it must compile (so the case itself is sound C++), and against
# DescriptorTable, where a write must fail and a read must compile.
#
# A write through a cast (EXPECT warned) is sound C++ that only the cast
# warnings among FLAGS stop: on ClassTable its warning is no error, and on
# DescriptorTable it is compiled with -Werror of its own, so that a build
# without TALMIRO_WERROR still shows that FLAGS warn, and it must be refused
# by those warnings, not by some other error.  -Werror turns on no warning:
# without the cast warnings in FLAGS the write compiles and the case fails.
#
#   cmake -DCOMPILER=CXX "-DFLAGS=..." "-DINCLUDES=..." "-DDEFINITIONS=..."
#         -DSOURCE=FILE -DCASE=NAME -DEXPECT=compiles|refused|warned -P expect_compile.cmake
foreach(variable COMPILER SOURCE CASE EXPECT)
  if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
    message(FATAL_ERROR "expect_compile: ${variable} is not given")
  endif()
endforeach()

set(arguments ${FLAGS})
foreach(folder IN LISTS INCLUDES)
  list(APPEND arguments "-I${folder}")
endforeach()
foreach(definition IN LISTS DEFINITIONS)
  list(APPEND arguments "-D${definition}")
endforeach()

# compile(TABLE RESULT OUTPUT [FLAG...]): RESULT 0 when the case compiled
# with the FLAGs after the others.
function(compile table result output)
  execute_process(
    COMMAND "${COMPILER}" ${arguments} ${ARGN} -fsyntax-only "-DTHE_TABLE=${table}"
            "-D${CASE}" "${SOURCE}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE text
    ERROR_VARIABLE text)
  set(${result} "${status}" PARENT_SCOPE)
  set(${output} "${text}" PARENT_SCOPE)
endfunction()

set(class_flags)
set(descriptor_flags)
if(EXPECT STREQUAL "warned")
  set(class_flags -Wno-error)
  set(descriptor_flags -Werror)
endif()

compile(ClassTable status text ${class_flags})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CASE} does not compile even on a plain Table2<Cell>:\n${text}")
endif()

compile(DescriptorTable status text ${descriptor_flags})
if(EXPECT STREQUAL "compiles")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CASE} on DescriptorTable should compile:\n${text}")
  endif()
elseif(EXPECT STREQUAL "refused")
  if(status EQUAL 0)
    message(FATAL_ERROR "${CASE} writes a cell of DescriptorTable outside the helpers, "
                        "and it compiles")
  endif()
elseif(EXPECT STREQUAL "warned")
  if(status EQUAL 0)
    message(FATAL_ERROR "${CASE} writes a cell of DescriptorTable through a cast, and it "
                        "compiles without a warning:\n${text}")
  endif()
  if(NOT text MATCHES "old-style-cast|cast-qual")
    message(FATAL_ERROR "${CASE} on DescriptorTable is refused, but not by a cast warning:\n"
                        "${text}")
  endif()
else()
  message(FATAL_ERROR "expect_compile: EXPECT is compiles, refused or warned, not ${EXPECT}")
endif()
message(STATUS "${CASE}: ${EXPECT} on DescriptorTable")
