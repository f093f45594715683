# One static library per folder. A library sees only its own folder and the
# folders of the libraries it names (and theirs): each gets an include folder
# of links to exactly those source folders, so an include that runs up the
# layers names a file the compiler cannot find.

set(VORN_LINK_ROOT "${CMAKE_BINARY_DIR}/layer-includes")

# The folders a library may include: its own and, transitively, those of the
# libraries it uses. Kept per folder in VORN_SEES_<folder>.
function(vorn_visible_folders out folder uses)
  set(result ${folder})
  foreach(dep ${uses})
    list(APPEND result ${VORN_SEES_${dep}})
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# An include folder holding links to the given source folders.
function(vorn_link_folders out name folders)
  set(dir "${VORN_LINK_ROOT}/${name}")
  file(MAKE_DIRECTORY "${dir}")
  foreach(f ${folders})
    if(NOT IS_SYMLINK "${dir}/${f}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${f}" "${dir}/${f}" SYMBOLIC)
    endif()
  endforeach()
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

# vorn_layer(<folder> USES <folders...> LIBS <third-party targets...>)
# Makes vorn_<folder> from <folder>/*.cpp and, when <folder>/gui/ holds
# sources, vorn_<folder>_gui from them, which also sees Qt and the gui
# libraries of the folders used.
function(vorn_layer folder)
  cmake_parse_arguments(L "" "" "USES;LIBS" ${ARGN})
  vorn_visible_folders(sees ${folder} "${L_USES}")
  set(VORN_SEES_${folder} ${sees} PARENT_SCOPE)
  vorn_link_folders(include_dir ${folder} "${sees}")

  file(GLOB engine_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  set(deps)
  set(gui_deps)
  foreach(dep ${L_USES})
    list(APPEND deps vorn_${dep})
    list(APPEND gui_deps vorn_${dep}_gui)
  endforeach()
  vorn_library(vorn_${folder} "${engine_sources}" "${deps};${L_LIBS}" "${include_dir}")

  file(GLOB_RECURSE gui_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/gui/*.cpp")
  # The program's main() belongs to the program alone.
  list(FILTER gui_sources EXCLUDE REGEX "/program_main\\.cpp$")
  vorn_library(vorn_${folder}_gui "${gui_sources}" "vorn_${folder};${gui_deps};vorn_qt" "${include_dir}")
  if(gui_sources)
    set_target_properties(vorn_${folder}_gui PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# A static library of the given sources, or an interface target while a
# folder has no sources yet, so that dependants link the same way either way.
function(vorn_library name sources deps include_dir)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${include_dir}")
    target_link_libraries(${name} PUBLIC ${deps})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${include_dir}")
    target_link_libraries(${name} INTERFACE ${deps})
  endif()
endfunction()
