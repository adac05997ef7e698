# Warnings for our own targets only; third-party headers come in as SYSTEM includes.
function(vorrel_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(VORREL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
option(VORREL_WERROR "Treat warnings in our code as errors" OFF)
