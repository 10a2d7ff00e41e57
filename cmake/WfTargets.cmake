# Precompiled headers. Every logic library shares one of the Qt Core/Gui and standard
# headers, every forms library one that adds the widgets, and every test binary one that
# adds GoogleTest and Qt Test. Each is built once by a small object library of its own
# (the subsystem libraries depend on each other in a cycle, which a library that builds
# the header for the others may not be part of), with the same Qt libraries, include
# paths and options as the targets that reuse it. Project headers stay out of them, so a
# change to one of ours rebuilds only what includes it.
set(WF_PCH_LOGIC
  <QByteArray> <QColor> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QFont> <QHash>
  <QImage> <QList> <QMap> <QObject> <QSet> <QString> <QStringList> <QTimer> <QVariant>
  <algorithm> <array> <cmath> <functional> <limits> <map> <memory> <optional> <utility>
  <vector>)
set(WF_PCH_UI ${WF_PCH_LOGIC}
  <QApplication> <QCheckBox> <QComboBox> <QFrame> <QKeyEvent> <QLabel> <QLineEdit>
  <QListWidget> <QMdiArea> <QMdiSubWindow> <QPlainTextEdit> <QPointer> <QPushButton>
  <QRadioButton> <QWidget>)
set(WF_PCH_TESTS ${WF_PCH_UI} <QTemporaryDir> <QTest> <gmock/gmock.h> <gtest/gtest.h>)

set(WF_QT_LOGIC Qt6::Core Qt6::Gui Qt6::Sql Qt6::Network Qt6::SerialPort)
set(WF_QT_UI ${WF_QT_LOGIC} Qt6::Widgets Qt6::PrintSupport)
set(WF_QT_TESTS ${WF_QT_UI} Qt6::Test GTest::gtest GTest::gmock)

# wf_precompile(<target> <kind>): gives target the shared header of kind LOGIC, UI or TESTS
# when WF_PCH is on. It is off by default: on the project's virtual machines loading a
# header of 170-290 MB (with debug information) into every compile cost more system time
# than the parsing it saved, and a clean build took longer than without.
option(WF_PCH "Compile with shared precompiled headers" OFF)
function(wf_precompile target kind)
  if(NOT WF_PCH)
    return()
  endif()
  string(TOLOWER "wf_pch_${kind}" owner)
  if(NOT TARGET ${owner})
    set(source "${PROJECT_BINARY_DIR}/${owner}.cpp")
    if(NOT EXISTS "${source}")
      file(WRITE "${source}" "// builds the precompiled header that the other targets reuse\n")
    endif()
    add_library(${owner} OBJECT "${source}")
    set_target_properties(${owner} PROPERTIES AUTOMOC OFF)
    target_include_directories(${owner} PRIVATE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${owner} PRIVATE ${WF_QT_${kind}})
    target_compile_options(${owner} PRIVATE -Wall -Wextra)
    if(kind STREQUAL "TESTS")
      target_compile_definitions(${owner} PRIVATE WF_SAMPLE_DIR="${PROJECT_SOURCE_DIR}/sample")
    endif()
    target_precompile_headers(${owner} PRIVATE ${WF_PCH_${kind}})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# Helpers that give every subsystem folder the same shape.
#
# wf_subsystem(<name>)
#   builds wf_<name> from src/<name>/*.cpp (Qt Core, Gui, Sql and Network: no widgets)
#   and wf_<name>_ui from src/<name>/ui/*.cpp (Qt Widgets on top).
#   Include paths are per target: the logic library sees src/ but never the
#   widgets headers, so a stray widget include in the logic fails to build.
function(wf_subsystem name)
  set(dir "${PROJECT_SOURCE_DIR}/src/${name}")
  file(GLOB logic_sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  file(GLOB ui_sources CONFIGURE_DEPENDS "${dir}/ui/*.cpp" "${dir}/ui/*.h")
  # A folder whose first code has not landed yet still gives its two libraries.
  set(placeholder "${CMAKE_CURRENT_BINARY_DIR}/wf_${name}_empty.cpp")
  if(NOT EXISTS "${placeholder}")
    file(WRITE "${placeholder}" "// this folder has no sources yet\n")
  endif()
  if(NOT logic_sources)
    set(logic_sources "${placeholder}")
  endif()
  if(NOT ui_sources)
    set(ui_sources "${placeholder}")
  endif()

  add_library(wf_${name} STATIC ${logic_sources})
  target_include_directories(wf_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(wf_${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Sql Qt6::Network Qt6::SerialPort)
  target_compile_options(wf_${name} PRIVATE -Wall -Wextra)
  wf_precompile(wf_${name} LOGIC)

  add_library(wf_${name}_ui STATIC ${ui_sources})
  target_link_libraries(wf_${name}_ui PUBLIC wf_${name} Qt6::Widgets Qt6::PrintSupport Qt6::SerialPort)
  target_compile_options(wf_${name}_ui PRIVATE -Wall -Wextra)
  wf_precompile(wf_${name}_ui UI)

  set_property(GLOBAL APPEND PROPERTY WF_LOGIC_LIBS wf_${name})
  set_property(GLOBAL APPEND PROPERTY WF_UI_LIBS wf_${name}_ui)
endfunction()

# wf_link_floors(<folder>...): the folders bottom to top, one floor each. Each logic
# library links the logic libraries of every floor below its own, each forms library
# its own logic library and the forms libraries below it, so a library can use only
# what is below it and the libraries can never form a cycle. The logic libraries
# still never see Qt Widgets.
function(wf_link_floors)
  set(below_logic "")
  set(below_ui "")
  set(floor 0)
  foreach(folder IN LISTS ARGN)
    if(below_logic)
      target_link_libraries(wf_${folder} PUBLIC ${below_logic})
    endif()
    if(below_ui)
      target_link_libraries(wf_${folder}_ui PUBLIC ${below_ui})
    endif()
    set_property(TARGET wf_${folder} wf_${folder}_ui PROPERTY WF_FLOOR ${floor})
    list(APPEND below_logic wf_${folder})
    list(APPEND below_ui wf_${folder}_ui)
    math(EXPR floor "${floor} + 1")
  endforeach()
  add_library(wf_logic_all INTERFACE)
  target_link_libraries(wf_logic_all INTERFACE ${below_logic})
  add_library(wf_ui_all INTERFACE)
  target_link_libraries(wf_ui_all INTERFACE ${below_ui})
  # Links added anywhere later are checked once the whole project is configured.
  # A deferred call's arguments are read when it runs, so the folders go into its text now.
  string(JOIN " " folders ${ARGN})
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL wf_check_floors ${folders})")
endfunction()

# Refuses the configuration when a library links one of its own floor or of a higher
# floor (or a forms library from a logic library): that link is what would let the
# libraries use each other in a cycle.
function(wf_check_floors)
  foreach(folder IN LISTS ARGN)
    foreach(lib wf_${folder} wf_${folder}_ui)
      get_target_property(own ${lib} WF_FLOOR)
      get_target_property(links ${lib} LINK_LIBRARIES)
      if(NOT links)
        continue()
      endif()
      foreach(link IN LISTS links)
        if(NOT TARGET ${link} OR link STREQUAL lib OR link STREQUAL "wf_${folder}")
          continue()
        endif()
        get_target_property(other ${link} WF_FLOOR)
        if(other STREQUAL "other-NOTFOUND")
          continue()
        endif()
        if(other GREATER_EQUAL own OR (NOT lib MATCHES "_ui$" AND link MATCHES "_ui$"))
          message(FATAL_ERROR "${lib} links ${link}, which is not below it: the libraries "
                              "would use each other in a cycle. A library links only the floors "
                              "below its own (src/CMakeLists.txt, docs/ARCHITECTURE.md).")
        endif()
      endforeach()
    endforeach()
  endforeach()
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
  # The shipped sample installation, by absolute path: tests never depend on the
  # folder they are run from nor on how the compiler spells the source's own path.
  target_compile_definitions(test_${name} PRIVATE WF_SAMPLE_DIR="${PROJECT_SOURCE_DIR}/sample")
  wf_precompile(test_${name} TESTS)
  gtest_discover_tests(test_${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;TZ=UTC")
endfunction()
