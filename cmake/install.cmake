# cmake --install: the library, its public headers (and on Linux the platform's system
# headers), and the CMake package that find_package(gamelayer CONFIG) reads.
include(CMakePackageConfigHelpers)
set(GAMELAYER_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/gamelayer)

set_target_properties(gamelayer_system PROPERTIES EXPORT_NAME system)
set(exported gamelayer gamelayer_system)
if(NOT WIN32)
    list(APPEND exported gamelayer_platform gamelayer_main)
endif()
install(TARGETS ${exported} EXPORT gamelayerTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(EXPORT gamelayerTargets NAMESPACE gamelayer:: DESTINATION ${GAMELAYER_PACKAGE_DIR}
    COMPONENT development)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/gamelayerConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/gamelayerConfig.cmake INSTALL_DESTINATION ${GAMELAYER_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/gamelayerConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES
    ${CMAKE_CURRENT_BINARY_DIR}/gamelayerConfig.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/gamelayerConfigVersion.cmake
    ${CMAKE_CURRENT_LIST_DIR}/gamelayer_game.cmake
    ${CMAKE_CURRENT_LIST_DIR}/embed_icon.cmake
    ${CMAKE_CURRENT_LIST_DIR}/embed_resources.cmake
    DESTINATION ${GAMELAYER_PACKAGE_DIR} COMPONENT development)
