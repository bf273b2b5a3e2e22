# Turns attributes.tsv into the rows of the built-in dictionary and the constants of tags.h. It runs
# when the build is configured, so the files are there for editors and clang-tidy too.
function(zolpren_generate_attributes table folder)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${table}")
  file(READ "${table}" text)
  string(REGEX REPLACE "#[^\n]*\n" "" text "${text}")
  set(field "([^\t\n]+)")

  string(REGEX REPLACE "\\((....)[^,]*,(....)[^)]*\\)\t..\t${field}[^\n]*"
         "inline constexpr DcmTagId \\3{0x\\1, 0x\\2};" constants "${text}")

  string(REGEX REPLACE "\\(([^,]+),([^)]+)\\)\t${field}\t${field}\t${field}\t${field}"
         "{<\\1>, <\\2>, EVR_\\3, \"\\4\", {\\5}, \"\\6\"}," rows "${text}")
  string(REGEX REPLACE "<(....)>" "{0x\\1}" rows "${rows}")
  string(REGEX REPLACE "<(....)-(....)>" "{0x\\1, 0x\\2, even}" rows "${rows}")
  string(REGEX REPLACE "<(....)-o-(....)>" "{0x\\1, 0x\\2, odd}" rows "${rows}")
  string(REGEX REPLACE "<(....)-u-(....)>" "{0x\\1, 0x\\2, none}" rows "${rows}")
  string(REPLACE "-n}" ", DcmMultiplicity::kUnbounded}" rows "${rows}")
  string(REGEX REPLACE "-([0-9]+)}" ", \\1}" rows "${rows}")

  # Unlike file(WRITE), this leaves an unchanged file alone, so nothing is rebuilt for it.
  file(CONFIGURE OUTPUT "${folder}/tag_constants.inc" CONTENT "${constants}" @ONLY)
  file(CONFIGURE OUTPUT "${folder}/built_in_rows.inc" CONTENT "${rows}" @ONLY)
endfunction()
