# Sources compiled alone in a batched build: each defines, in its unnamed
# namespace, a name that another source of its library defines too (a
# colour, a settings section, a layout measure, a helper), or uses such
# names in a template that a batch would instantiate outside its own file.
set(VORN_ALONE_SOURCES
  brush/fill_style.cpp
  brush/texture_paste.cpp
  document/manga_engine.cpp
  document/manga_select.cpp
  document/tile_packer.cpp
  document/undo_vector_records.cpp
  files/single_file.cpp
  files/tile_streams.cpp
  files/vector_layer_xml.cpp
  filters/gui/filter_hsv_win.cpp
  filters/gui/filter_level_win.cpp
  filters/gui/filter_mosaic_win.cpp
  filters/gui/filter_noise_win.cpp
  filters/gui/filter_radial_win.cpp
  filters/gui/filter_reduction_win.cpp
  filters/gui/slider_filter_form.cpp
  filters/gui/slider_row.cpp
  filters/mosaic.cpp
  layerpanels/gui/layer_property_win.cpp
  layerpanels/gui/object_add_items.cpp
  layerpanels/gui/object_add_polygon_win.cpp
  layerpanels/gui/object_filler_win.cpp
  layerpanels/gui/object_img_win.cpp
  layerpanels/gui/object_text_win.cpp
  layerpanels/gui/object_win.cpp
  layerpanels/layer_kind_icons.cpp
  layerpanels/layer_list.cpp
  layerpanels/object_info_page.cpp
  layerpanels/object_list_view.cpp
  script/script_image8.cpp
  shell/gui/analyze_win.cpp
  shell/gui/capture_win.cpp
  shell/gui/childwin_transform.cpp
  shell/gui/toolbar_win.cpp
  shell/main_window_settings.cpp
  shell/new_window_settings.cpp
  shell/open_preview.cpp
  shell/print_job.cpp
  shell/print_preview.cpp
  shell/resize_preview.cpp
  shell/rotation_preview.cpp
  shell/stroke_rows.cpp
  tests/brush/manga_brush_test.cpp
  tests/commands/select_edge_test.cpp
  tests/commands/select_tools_test.cpp
  tests/commands/shape_fill_test.cpp
  tests/filters/line_blurs_test.cpp
  tests/filters/mosaic_test.cpp
  tests/filters/noise_test.cpp
  tests/shell/print_preview_test.cpp
  tests/shell/resize_preview_test.cpp
  tests/shell/rotation_preview_test.cpp
  toolpanels/brush_design.cpp
  toolpanels/brush_list_view.cpp
  toolpanels/gui/brush_win.cpp
  toolpanels/gui/color_win.cpp
  toolpanels/gui/control_win.cpp
  toolpanels/gui/navi_win.cpp
  toolpanels/gui/palette_win.cpp
  toolpanels/gui/texture_library_page.cpp
  toolpanels/gui/texture_property_win.cpp
  toolpanels/list_grid.cpp
  toolpanels/palette_view.cpp
  toolpanels/texture_library.cpp
  toolpanels/texture_list_view.cpp
  view/gesture_dispatch.cpp
  view/gui/system_pickers.cpp
  view/manga_event.cpp
  view/multi_track_bar.cpp
  view/object_gesture.cpp
  view/offscreen_render.cpp
  view/view_overlays.cpp
)
list(TRANSFORM VORN_ALONE_SOURCES PREPEND "${CMAKE_SOURCE_DIR}/")
if(VORN_BUILD_TESTS)
  # A test program's replaced allocation functions come from the one source
  # that asks its header for them; in a batch, an earlier source would have
  # included that header already, without them.
  file(GLOB_RECURSE failing_allocation CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/*failing_allocation.cpp")
  list(APPEND VORN_ALONE_SOURCES ${failing_allocation})
  # Source properties belong to the folder that makes the target: the
  # libraries are made at the top, the test programs in tests/.
  set(alone_folders "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/tests")
else()
  set(alone_folders "${CMAKE_SOURCE_DIR}")
endif()
set_source_files_properties(${VORN_ALONE_SOURCES} DIRECTORY ${alone_folders} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
