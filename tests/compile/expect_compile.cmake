# One case of descriptor_cell_writes.cpp, compiled (syntax only) with the
# project's compiler, flags and include folders twice: against ClassTable,
# where it must compile (so the case itself is sound C++), and against
# DescriptorTable, where a write must fail and a read must compile.
#
#   cmake -DCOMPILER=CXX "-DFLAGS=..." "-DINCLUDES=..." "-DDEFINITIONS=..."
#         -DSOURCE=FILE -DCASE=NAME -DEXPECT=compiles|refused -P expect_compile.cmake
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

# compile(TABLE RESULT OUTPUT): RESULT 0 when the case compiled.
function(compile table result output)
  execute_process(
    COMMAND "${COMPILER}" ${arguments} -fsyntax-only "-DTHE_TABLE=${table}" "-D${CASE}"
            "${SOURCE}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE text
    ERROR_VARIABLE text)
  set(${result} "${status}" PARENT_SCOPE)
  set(${output} "${text}" PARENT_SCOPE)
endfunction()

compile(ClassTable status text)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CASE} does not compile even on a plain Table2<Cell>:\n${text}")
endif()

compile(DescriptorTable status text)
if(EXPECT STREQUAL "compiles")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CASE} on DescriptorTable should compile:\n${text}")
  endif()
elseif(EXPECT STREQUAL "refused")
  if(status EQUAL 0)
    message(FATAL_ERROR "${CASE} writes a cell of DescriptorTable outside the helpers, "
                        "and it compiles")
  endif()
else()
  message(FATAL_ERROR "expect_compile: EXPECT is compiles or refused, not ${EXPECT}")
endif()
message(STATUS "${CASE}: ${EXPECT} on DescriptorTable")
