# Fails when a source of the core library (catalogue, model, files, sheets without its qt/
# folder) includes a Qt header.
foreach(dir catalogue model files sheets)
    file(GLOB_RECURSE sources "${SOURCE_DIR}/${dir}/*.h" "${SOURCE_DIR}/${dir}/*.cpp")
    foreach(source ${sources})
        if(source MATCHES "/sheets/qt/")
            continue()
        endif()
        file(STRINGS "${source}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt)")
        if(hits)
            message(FATAL_ERROR "${source} includes Qt: ${hits}")
        endif()
    endforeach()
endforeach()
