# Compiles, syntax only, every source the Windows build compiles, together with the
# moc output of its Q_OBJECT headers, with MinGW-w64 against the Qt 5 headers.
#
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DMINGW_CXX=... -DMOC=... -DQT_INCLUDE_DIRS=...
#         -P mingw-syntax-check.cmake
#
# The Linux Qt headers serve: MinGW predefines _WIN32, so qsystemdetection.h gives
# Q_OS_WIN, and nothing in qconfig.h that the public headers read is Linux-only.
# moc has no predefined macros, so it is given _WIN32 and the Qt headers to reach
# the same Q_OS_WIN. UNICODE and _UNICODE are what Qt's Windows builds define.
# -Wno-attributes: a shared Qt's dllimport declarations draw warnings that say
# nothing about the project's own code.

if(NOT MINGW_CXX OR NOT EXISTS "${MINGW_CXX}")
    message(FATAL_ERROR "x86_64-w64-mingw32-g++ not found (install g++-mingw-w64-x86-64)")
endif()

set(flags -std=c++17 -fsyntax-only -Werror -Wall -Wextra -Wno-attributes
          -DQT_NO_DEPRECATED_WARNINGS -DUNICODE -D_UNICODE)
set(includes)
foreach(dir ${QT_INCLUDE_DIRS})
    # The Linux mkspecs directory holds only qplatformdefs.h, which is not Windows'.
    if(NOT dir MATCHES "/mkspecs/")
        list(APPEND includes -I${dir})
    endif()
endforeach()

set(sourceDirs animation app)
set(sources)
set(headers)
foreach(dir ${sourceDirs})
    file(GLOB dirSources ${SOURCE_DIR}/${dir}/*.cpp)
    file(GLOB dirHeaders ${SOURCE_DIR}/${dir}/*.h)
    list(APPEND sources ${dirSources})
    list(APPEND headers ${dirHeaders})
    list(APPEND includes -I${SOURCE_DIR}/${dir})
endforeach()
# The other systems' back ends of the platform layer.
list(FILTER sources EXCLUDE REGEX "/Platform[^/]*\\.cpp$")
list(APPEND sources ${SOURCE_DIR}/app/PlatformWin.cpp)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
foreach(header ${headers})
    file(STRINGS ${header} declaresObject REGEX "Q_OBJECT")
    if(declaresObject)
        get_filename_component(name ${header} NAME_WE)
        set(mocOutput ${WORK_DIR}/moc_${name}.cpp)
        execute_process(COMMAND ${MOC} -D_WIN32 ${includes} ${header} -o ${mocOutput}
                        RESULT_VARIABLE mocResult)
        if(NOT mocResult EQUAL 0)
            message(FATAL_ERROR "moc failed on ${header}")
        endif()
        list(APPEND sources ${mocOutput})
    endif()
endforeach()

set(failed 0)
foreach(source ${sources})
    execute_process(COMMAND ${MINGW_CXX} ${flags} ${includes} ${source}
                    RESULT_VARIABLE result)
    if(result EQUAL 0)
        message(STATUS "PASS ${source}")
    else()
        message(STATUS "FAIL ${source}")
        math(EXPR failed "${failed} + 1")
    endif()
endforeach()

list(LENGTH sources checked)
message(STATUS "${checked} sources checked, ${failed} failed")
if(failed GREATER 0)
    message(FATAL_ERROR "MinGW-w64 rejects ${failed} of ${checked} sources")
endif()
