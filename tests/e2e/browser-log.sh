#!/bin/sh
# Stands in for a web browser in the test prefixes: notes the address instead of opening it.
echo "$*" >>"${WINEPREFIX:-/tmp}/browser.log"
