# Compiler settings shared by every target of every build, Linux and Windows alike.
#
# The blur is fixed to the last bit: single-precision operations must happen exactly as written,
# so no contraction into fused multiply-add and no fast-math anywhere.
add_compile_options(-ffp-contract=off -fno-fast-math)

set(TAVIK_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wnull-dereference
    -Wdouble-promotion -Wformat=2)

# Warnings apply to the project's own targets only; third-party headers come in as SYSTEM.
function(tavik_warnings target)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${TAVIK_WARNINGS}>)
  if(TAVIK_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
