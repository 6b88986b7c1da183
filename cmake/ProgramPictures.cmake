# The window's pictures are drawn once as SVG (res/) and rendered to PNG at
# build time by rsvg-convert, at each size the window draws them at its
# normal and at double scale, so the program needs no SVG renderer.
# A picture named NAME at width W becomes the resource ":/zq61/NAME-W.png";
# ProgramPicture() (views/view_icons.h) gathers a picture's sizes into one icon.

# Each entry: the pictures, then "SIZES" and the widths they are drawn at
# (16 x 16 in the tree and the list's small icons, 32 x 32 in its large
# ones; 20 x 20 on the toolbar; the logo 200 x 40 at most), each at 1x and 2x.
set(ZQ_PICTURE_GROUPS
  "icons/folder icons/folder_open icons/console_file icons/mp3_file icons/card icons/executable icons/multiple icons/computer icons/zq61 SIZES 16 32 64"
  "icons/basket_ready icons/basket_no_tag icons/basket_no_name icons/basket_both SIZES 16 32"
  "toolbar/copy toolbar/copy_hot toolbar/delete toolbar/delete_hot toolbar/move_up toolbar/move_up_hot toolbar/new toolbar/new_hot toolbar/paste toolbar/paste_hot toolbar/refresh toolbar/refresh_hot toolbar/view toolbar/view_hot SIZES 20 40"
  "logo SIZES 200 400")

# zq_add_program_pictures(TARGET): renders the pictures into the build
# folder and compiles them into TARGET as the resource file "zq61".
function(zq_add_program_pictures target)
  find_program(ZQ_RSVG_CONVERT rsvg-convert REQUIRED)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/pictures)
  set(entries "")
  set(outputs "")
  foreach(group IN LISTS ZQ_PICTURE_GROUPS)
    string(REPLACE " " ";" group "${group}")
    list(FIND group SIZES at)
    list(SUBLIST group 0 ${at} names)
    math(EXPR first "${at} + 1")
    list(SUBLIST group ${first} -1 widths)
    foreach(name IN LISTS names)
      set(svg ${PROJECT_SOURCE_DIR}/res/${name}.svg)
      foreach(width IN LISTS widths)
        set(png ${out}/${name}-${width}.png)
        get_filename_component(dir ${png} DIRECTORY)
        # The width alone: rsvg-convert keeps the picture's proportions.
        add_custom_command(OUTPUT ${png}
          COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
          COMMAND ${ZQ_RSVG_CONVERT} --width ${width} --keep-aspect-ratio --output ${png} ${svg}
          DEPENDS ${svg} VERBATIM)
        list(APPEND outputs ${png})
        string(APPEND entries "    <file>${name}-${width}.png</file>\n")
      endforeach()
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT ${out}/zq61.qrc CONTENT
    "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/zq61\">\n${entries}  </qresource>\n</RCC>\n")
  add_custom_target(${target}_pictures DEPENDS ${outputs})
  qt6_add_resources(resource_sources ${out}/zq61.qrc)
  target_sources(${target} PRIVATE ${resource_sources})
  add_dependencies(${target} ${target}_pictures)
endfunction()
