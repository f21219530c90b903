# Fails when the module contains an aligned 256- or 512-bit vector move that may reach the stack.
# On 64-bit Windows GCC may spill such vectors to stack slots that are only 16-byte aligned, and an
# aligned move there faults (see the assembler option in cmake/toolchain-mingw64.cmake). Streaming
# stores have no unaligned form and GCC never spills with them: the passes issue them to plane
# memory whose alignment they check first (through any register, %rbp among them where GCC keeps
# no frame pointer), so only one through the stack pointer fails.
#   cmake -DOBJDUMP=<objdump> -DMODULE=<TavikBlur.aex> -P CheckVectorMoves.cmake
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${MODULE}
                OUTPUT_VARIABLE disassembly RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -d ${MODULE} failed: ${result}")
endif()
string(REGEX MATCHALL
       "[^\n]*vmov(aps|apd|dqa|dqa32|dqa64)[^\n]*%[yz]mm[^\n]*"
       aligned_moves "${disassembly}")
string(REGEX MATCHALL
       "[^\n]*vmovnt(ps|pd|dq)[^\n]*%[yz]mm[^\n]*%rsp[^\n]*"
       stack_streams "${disassembly}")
list(APPEND aligned_moves ${stack_streams})
list(LENGTH aligned_moves count)
if(count GREATER 0)
  list(SUBLIST aligned_moves 0 5 first)
  string(REPLACE ";" "\n" first "${first}")
  message(FATAL_ERROR "${MODULE} has ${count} aligned 256/512-bit vector moves, e.g.:\n${first}")
endif()
message(STATUS "${MODULE}: no aligned 256/512-bit vector moves that may reach the stack")
