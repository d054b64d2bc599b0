# Run by cpack before it makes a package: a package without its manual pages
# is not made in silence.
if(NOT CPACK_GASCALC_MAN_PAGES)
  message(FATAL_ERROR
          "The package needs the manual pages, made with help2man, which is not installed. "
          "Install it (apt-get install help2man, or: bash scripts/setup.sh package), then "
          "configure and build again, or make the package with: bash scripts/package.sh")
endif()
