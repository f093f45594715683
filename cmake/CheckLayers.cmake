# Checks every include of the layer folders against the layer table of the
# top CMakeLists.txt, relative includes too, which the include folders of
# the build cannot stop:
#   cmake -DSOURCE_DIR=<source tree> -P cmake/CheckLayers.cmake
# A file of a folder may include its own folder and the folders its library
# uses, directly or through those; an engine file (outside gui/) may include
# no gui/ header at all. Fails with one line per include that breaks that.

cmake_policy(VERSION 3.20)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers: SOURCE_DIR is not set")
endif()

# The table: vorn_layer(<folder> USES <folders...> LIBS <targets...>), lowest
# first, so that the folders a layer sees are known when it is read. A call
# may run over several lines; comments inside it are dropped.
file(READ "${SOURCE_DIR}/CMakeLists.txt" top)
string(REGEX REPLACE "#[^\n]*" "" top "${top}")
string(REGEX MATCHALL "\nvorn_layer\\([^)]*\\)" table "${top}")
set(layers)
foreach(call ${table})
  string(REGEX REPLACE "^\nvorn_layer\\(([^)]*)\\)$" "\\1" args "${call}")
  string(REGEX REPLACE "[ \t\n]+" ";" args "${args}")
  list(FILTER args EXCLUDE REGEX "^$")
  list(POP_FRONT args folder)
  set(sees ${folder})
  set(in_uses FALSE)
  foreach(word ${args})
    if(word STREQUAL "USES")
      set(in_uses TRUE)
    elseif(word STREQUAL "LIBS")
      set(in_uses FALSE)
    elseif(in_uses)
      if(NOT DEFINED SEES_${word})
        message(FATAL_ERROR "CheckLayers: ${folder} uses ${word}, which is not a layer below it")
      endif()
      list(APPEND sees ${SEES_${word}})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES sees)
  set(SEES_${folder} ${sees})
  list(APPEND layers ${folder})
endforeach()
if(NOT layers)
  message(FATAL_ERROR "CheckLayers: no vorn_layer lines in ${SOURCE_DIR}/CMakeLists.txt")
endif()

set(faults)
set(checked 0)
foreach(folder ${layers})
  # A folder's tests see what the folder sees, and the shared test helpers.
  file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
       "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp"
       "${SOURCE_DIR}/tests/${folder}/*.h" "${SOURCE_DIR}/tests/${folder}/*.cpp")
  foreach(source ${sources})
    set(source_gui FALSE)
    if(source MATCHES "^(tests/)?[^/]+/gui/")
      set(source_gui TRUE)
    endif()
    get_filename_component(source_dir "${SOURCE_DIR}/${source}" DIRECTORY)
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" name "${line}")
      math(EXPR checked "${checked} + 1")
      # A name is the tree's own when it starts with a layer folder or, read
      # from the including file's folder, names a file inside the tree.
      set(target "")
      string(REGEX REPLACE "/.*" "" first "${name}")
      if(name MATCHES "/" AND first IN_LIST layers)
        set(target "${name}")
      elseif(line MATCHES "\"")
        get_filename_component(resolved "${name}" ABSOLUTE BASE_DIR "${source_dir}")
        file(RELATIVE_PATH relative "${SOURCE_DIR}" "${resolved}")
        if(EXISTS "${resolved}" AND NOT relative MATCHES "^\\.\\./")
          set(target "${relative}")
        endif()
      endif()
      if(target STREQUAL "")
        continue()
      endif()
      string(REGEX REPLACE "/.*" "" target_folder "${target}")
      if(target_folder STREQUAL "tests")
        if(source MATCHES "^tests/" AND (target MATCHES "^tests/support/" OR target MATCHES "^tests/${folder}/"))
          continue()
        endif()
        list(APPEND faults "${source}: #include \"${name}\" reaches tests/ outside its own folder and the helpers")
      elseif(NOT target_folder IN_LIST SEES_${folder})
        list(APPEND faults "${source}: #include \"${name}\" reaches ${target_folder}/, which ${folder} does not use")
      elseif(target MATCHES "^([^/]+/)+gui/" AND NOT source_gui)
        list(APPEND faults "${source}: #include \"${name}\" reaches a gui/ header from engine code")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults count)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${count} include(s) run up the layers:\n${text}")
endif()
message(STATUS "CheckLayers: ${checked} includes of ${SOURCE_DIR} keep the layers")
