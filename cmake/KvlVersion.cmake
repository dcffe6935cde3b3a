# kvl_version: an interface target whose one header, kvl_version.h, carries the project
# version into the programs' --version.
configure_file(${PROJECT_SOURCE_DIR}/cmake/kvl_version.h.in
               ${PROJECT_BINARY_DIR}/generated/version/kvl_version.h @ONLY)
add_library(kvl_version INTERFACE)
target_include_directories(kvl_version INTERFACE ${PROJECT_BINARY_DIR}/generated/version)
