# Helpers that give every subsystem folder the same shape.
#
# wf_subsystem(<name> DEPENDS <libs...> [UI_DEPENDS <libs...>] [QT <components...>])
#   builds wf_<name> from src/<name>/*.cpp (Qt Core and Gui only) and, when
#   src/<name>/ui holds sources, wf_<name>_ui from them (Qt Widgets on top).
#   Include paths are per target: the logic library sees src/ but never the
#   widgets headers, so a stray widget include in the logic fails to build.
function(wf_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;UI_DEPENDS;QT;UI_QT" ${ARGN})
  set(dir "${PROJECT_SOURCE_DIR}/src/${name}")
  file(GLOB logic_sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  add_library(wf_${name} STATIC ${logic_sources})
  target_include_directories(wf_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(wf_${name} PUBLIC Qt6::Core Qt6::Gui ${ARG_DEPENDS})
  foreach(component IN LISTS ARG_QT)
    target_link_libraries(wf_${name} PUBLIC Qt6::${component})
  endforeach()
  target_compile_options(wf_${name} PRIVATE -Wall -Wextra)

  file(GLOB ui_sources CONFIGURE_DEPENDS "${dir}/ui/*.cpp" "${dir}/ui/*.h")
  if(ui_sources)
    add_library(wf_${name}_ui STATIC ${ui_sources})
    target_link_libraries(wf_${name}_ui PUBLIC wf_${name} Qt6::Widgets Qt6::PrintSupport ${ARG_UI_DEPENDS})
    foreach(component IN LISTS ARG_UI_QT)
      target_link_libraries(wf_${name}_ui PUBLIC Qt6::${component})
    endforeach()
    target_compile_options(wf_${name}_ui PRIVATE -Wall -Wextra)
  endif()
endfunction()

# wf_test_binary(<name> LIBS <libs...>)
#   one GoogleTest binary per src folder, from tests/<name>/*.cpp, discovered by CTest
#   and run on Qt's offscreen platform with a fixed locale and time zone.
function(wf_test_binary name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${name}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE wf_test_support ${ARG_LIBS})
  target_compile_options(test_${name} PRIVATE -Wall -Wextra)
  gtest_discover_tests(test_${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;TZ=UTC")
endfunction()
