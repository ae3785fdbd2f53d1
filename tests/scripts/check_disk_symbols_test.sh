#!/usr/bin/env bash
# The symbol check against a table of cases: each case is a scratch build
# folder laid out as CMake lays one out, holding one object compiled from a
# planted source; the check must pass the folder or refuse it, naming the
# source and the symbol.  The disguises are those a look at the sources
# lets through.
#
#   check_disk_symbols_test.sh PATH/TO/check_disk_symbols CXX
check=$1
compiler=$2
source "$(dirname "$0")/check_cases.sh"
passed="objects outside disk/ writes, flushes, names or removes a file"

headers='#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
namespace fs = std::filesystem;
extern char** environ;'
# Each case is the body of this function, which the compiler keeps.
planted='int Planted(const char* p, const char* p2, int* q, fs::file_time_type t,
            std::vector<int>& v) {
  (void)p; (void)p2; (void)q; (void)t; (void)v;'

core=src/CMakeFiles/talmiro_core.dir
windows=src/shell/ui/CMakeFiles/talmiro_windows.dir

# compile BODY OBJECT: BODY, as the body of Planted, compiled to OBJECT,
# with $declarations (when set) before Planted; false, and the failure
# counted, when it does not compile.
compile() {
  local body=$1 object=$2
  mkdir -p "$(dirname "$object")"
  printf '%s\n%s\n%s\n%s\n  return 0;\n}\n' "$headers" "${declarations:-}" "$planted" "$body" \
    > "$object.cpp"
  "$compiler" -std=c++20 -O2 -c "$object.cpp" -o "$object" 2>"$object.errors" && return 0
  echo "FAIL: the case does not compile:"
  sed 's/^/    /' "$object.errors"
  failures=$((failures + 1))
  return 1
}

# An object that goes nowhere near the disk, which every case's build
# folder holds beside the planted one.
clean=$scratch/clean.o
compile '  return p == p2;' "$clean" || { summary; exit 1; }

# expect allowed|refused OBJECT SOURCE BODY [SYMBOL...]: BODY compiled as
# OBJECT (a path under the build folder, beside a clean object of the core),
# which CMake builds from SOURCE, must pass, or be refused naming SOURCE
# with each SYMBOL.
expect() {
  local verdict=$1 object=$2 source=$3 body=$4 build symbol
  shift 4
  next_tree
  build=${tree%/src}
  mkdir -p "$build/$core/common"
  cp "$clean" "$build/$core/common/clean.cpp.o"
  compile "$body" "$build/$object" || return
  if [ "$verdict" = allowed ]; then
    judge "$check" "$build" allowed "$passed" "$source" "$body"
    return
  fi
  # A call of the C library by its whole name, one of C++ by the start of
  # its demangled name.
  for symbol in "$@"; do
    [[ $symbol == *::* ]] || symbol+="  ("
    judge "$check" "$build" refused "$passed" "$source" "$body" "$source: $symbol"
  done
}

# Each disguise, in the core and in the windows.
expect refused "$core/shell/case.cpp.o" src/shell/case.cpp '  return std::remove(p);' remove
expect refused "$core/models/case.cpp.o" src/models/case.cpp '  return std::remove(p);' remove
expect refused "$windows/case.cpp.o" src/shell/ui/case.cpp '  return std::remove(p);' remove
expect refused "$core/shell/case.cpp.o" src/shell/case.cpp '  const int fd = open(p, 0101, 0644);
  return static_cast<int>(::write(fd, p, 1));' open write
expect refused "$core/shell/case.cpp.o" src/shell/case.cpp '  return std::
      rename(p,
             p2);' rename
expect refused "$core/shell/case.cpp.o" src/shell/case.cpp '*q = ::unlink(p);' unlink
expect refused "$core/shell/case.cpp.o" src/shell/case.cpp '  auto f = &::unlink;
  *q = static_cast<int>(reinterpret_cast<long>(f));' unlink
expect refused "$core/common/case.cpp.o" src/common/case.cpp '  return mkdir(p, 0755);' mkdir
expect refused "$core/common/case.cpp.o" src/common/case.cpp '  return chmod(p, 0600);' chmod
expect refused "$core/common/case.cpp.o" src/common/case.cpp '  return pclose(popen(p, "r"));' popen
expect refused "$core/common/case.cpp.o" src/common/case.cpp '  return std::system(p);' system
expect refused "$core/derived/case.cpp.o" src/derived/case.cpp '  fs::last_write_time(p, t);' 'std::filesystem::last_write_time('
expect refused "$windows/case.cpp.o" src/shell/ui/case.cpp '  std::ofstream out(p);
  out << p;' 'std::basic_filebuf<char, std::char_traits<char> >::open('
expect refused "$core/derived/case.cpp.o" src/derived/case.cpp '  std::fstream out(std::string(p), std::ios::out);
  out << p;' 'std::basic_filebuf<char, std::char_traits<char> >::open('
expect refused "$core/derived/case.cpp.o" src/derived/case.cpp '  std::filebuf buffer;
  return buffer.open(fs::path(p), std::ios::out) != nullptr;' 'std::basic_filebuf<char, std::char_traits<char> >::open('
# Every file is opened through disk/'s one way in: a stream that reads
# opens its file past it.
expect refused "$core/shell/case.cpp.o" src/shell/case.cpp '  std::ifstream in(p);
  std::string line;
  std::getline(in, line);
  return static_cast<int>(line.size());' 'std::basic_filebuf<char, std::char_traits<char> >::open('
expect refused "$core/mopac/case.cpp.o" src/mopac/case.cpp '  return ::fsync(*q) + ::fdatasync(*q);' fsync fdatasync
expect refused "$core/mopac/case.cpp.o" src/mopac/case.cpp '  return linkat(AT_FDCWD, p, AT_FDCWD, p2, 0);' linkat
expect refused "$core/mopac/case.cpp.o" src/mopac/case.cpp '  return creat(p, 0644);' creat
expect refused "$core/mopac/case.cpp.o" src/mopac/case.cpp '  return std::fclose(std::fopen(p, "w"));' fopen
expect refused "$core/topology/case.cpp.o" src/topology/case.cpp '  return static_cast<int>(fs::remove_all(p));' 'std::filesystem::remove_all('
expect refused "$core/topology/case.cpp.o" src/topology/case.cpp '  return fs::copy_file(p, p2);' 'std::filesystem::copy_file('
expect refused "$core/topology/case.cpp.o" src/topology/case.cpp '  return fs::create_directories(p);' 'std::filesystem::create_directories('
expect refused "$core/topology/case.cpp.o" src/topology/case.cpp '  fs::rename(p, p2);' 'std::filesystem::rename('
expect refused "$core/shape/case.cpp.o" src/shape/case.cpp '  fs::permissions(p, fs::perms::owner_all);' 'std::filesystem::permissions('
expect refused "$core/shape/case.cpp.o" src/shape/case.cpp '  char name[] = "xXXXXXX";
  return mkstemp(name);' mkstemp
expect refused "$core/shape/case.cpp.o" src/shape/case.cpp '  char* argv[] = {nullptr};
  return execvp(p, argv);' execvp
expect refused "$core/shape/case.cpp.o" src/shape/case.cpp '  pid_t child;
  char* argv[] = {nullptr};
  return posix_spawnp(&child, p, nullptr, nullptr, argv, environ);' posix_spawnp
# The program's own object too.
expect refused src/shell/ui/CMakeFiles/talmiro.dir/main.cpp.o src/shell/ui/main.cpp '  return ::truncate(p, 0);' truncate

# A clean object alone passes, and so do looks at a file and calls that
# merely share a word with a write; so do the writes of disk/ and of
# objects not built from src/ (the tests').
expect allowed "$core/shell/case.cpp.o" src/shell/case.cpp '  return p == p2;'
expect allowed "$core/shell/case.cpp.o" src/shell/case.cpp '  v.erase(std::remove(v.begin(), v.end(), 0), v.end());
  const auto mode = fs::status(p).permissions();
  const auto when = fs::last_write_time(p);
  std::printf("%s %d %lld\n", p, static_cast<int>(mode),
              static_cast<long long>(when.time_since_epoch().count()));
  return fs::exists(p) ? static_cast<int>(fs::file_size(p)) : 0;'
expect allowed "$core/disk/case.cpp.o" src/disk/case.cpp '  const int fd = open(p, O_WRONLY | O_CREAT, 0644);
  *q = static_cast<int>(::write(fd, p, 1)) + ::fsync(fd);
  return ::rename(p, p2) + ::unlink(p2);'
expect allowed tests/disk/CMakeFiles/test_disk.dir/case.cpp.o tests/disk/case.cpp '  return ::unlink(p);'

# A Qt call, as far as its symbol tells it: a QFile opened as a QFile (a
# class of the same name declared here, as Qt's header declares it).
declarations='class QFile { public: bool open(int mode); };' \
  expect refused "$windows/case.cpp.o" src/shell/ui/case.cpp '  QFile file;
  return file.open(*q);' 'QFile::open('

# The list of allowed symbols (here given through the environment): a
# symbol it names for a source passes in that source alone, and only the
# symbol it names whole.
allow=$'src/shell/case.cpp\tunlink\ta case of the test'
DISK_SYMBOLS_ALLOWED=$allow expect allowed "$core/shell/case.cpp.o" src/shell/case.cpp \
  '  return ::unlink(p);'
DISK_SYMBOLS_ALLOWED=$allow expect refused "$core/models/case.cpp.o" src/models/case.cpp \
  '  return ::unlink(p);' unlink
DISK_SYMBOLS_ALLOWED=$allow expect refused "$core/shell/case.cpp.o" src/shell/case.cpp \
  '  return ::unlink(p) + unlinkat(AT_FDCWD, p2, 0);' unlinkat

# An object nm cannot read is refused, naming its source: what it calls is
# not known.
next_tree
build=${tree%/src}
mkdir -p "$build/$core/common" "$build/$core/shell"
cp "$clean" "$build/$core/common/clean.cpp.o"
echo 'no object' > "$build/$core/shell/unread.cpp.o"
judge "$check" "$build" refused "$passed" src/shell/unread.cpp '(a file that is no object)' \
  'src/shell/unread.cpp: nm cannot read'

# stops SAID: the check, on the case's build folder as laid out, must stop
# with status 2 (it has nothing to check there) saying SAID.
stops() {
  local said=$1 output status
  output=$("$check" "$build" 2>&1)
  status=$?
  [ $status -eq 2 ] && [[ $output == *"$said"* ]] && return 0
  echo "FAIL: the check should stop saying \"$said\"; it said (status $status):"
  echo "$output" | sed 's/^/    /'
  failures=$((failures + 1))
}

# A folder with no object of src/ (a build not made yet, a wrong folder)
# passes nothing.
next_tree
build=${tree%/src}
mkdir -p "$build/tests/CMakeFiles/x.dir"
stops "no object file built from src/ under"
# Nor does one whose only objects of src/ are disk/'s: nothing was checked.
next_tree
build=${tree%/src}
compile '  return ::unlink(p);' "$build/$core/disk/case.cpp.o"
stops "no object file built from src/ outside src/disk/ under"

summary
