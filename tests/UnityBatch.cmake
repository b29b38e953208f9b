# Writes one source that compiles several test sources together (KW_UNITY).
# Each source's head stays at file scope: its includes and what follows them
# up to its first anonymous namespace (what it shares with other sources).
# The rest (local helpers, fixtures, tests) goes into a namespace of its own,
# so two test sources may use the same local names without meeting, and no
# call can pick up another source's helper of the same name. #line keeps
# compiler messages and test failures pointing at the original file and line.
# Usage: cmake -DOUT=<file> -DSOURCES=<a.cpp;b.cpp...> -P UnityBatch.cmake
set(out "// Generated from the sources named below; edit those.\n")
set(index 0)
foreach(src ${SOURCES})
  file(READ ${src} text)
  # Past the last line that starts with #include...
  set(split 0)
  string(FIND "\n${text}" "\n#include" at REVERSE)
  if(at GREATER_EQUAL 0)
    string(SUBSTRING "${text}" ${at} -1 rest)
    string(FIND "${rest}" "\n" eol)
    if(eol LESS 0)
      string(LENGTH "${text}" split)
    else()
      math(EXPR split "${at} + ${eol} + 1")
    endif()
  endif()
  # ...the head runs on to the first anonymous namespace after it.
  string(SUBSTRING "${text}" ${split} -1 rest)
  string(FIND "\n${rest}" "\nnamespace {" first)
  if(first GREATER_EQUAL 0)
    math(EXPR split "${split} + ${first}")
  endif()
  string(SUBSTRING "${text}" 0 ${split} head)
  string(SUBSTRING "${text}" ${split} -1 body)
  string(REGEX MATCHALL "\n" newlines "${head}")
  list(LENGTH newlines headLines)
  math(EXPR bodyLine "${headLines} + 1")
  string(APPEND out "#line 1 \"${src}\"\n${head}"
                    "namespace kw_unity_source_${index} {\n"
                    "#line ${bodyLine} \"${src}\"\n${body}\n"
                    "}  // namespace kw_unity_source_${index}\n")
  math(EXPR index "${index} + 1")
endforeach()
# Rewritten only when it changes, so an unchanged batch is not compiled again.
file(WRITE ${OUT}.new "${out}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
