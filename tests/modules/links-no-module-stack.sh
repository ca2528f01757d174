#!/bin/sh
# Fails when <program> needs, itself or through another library, a library of the stacks its modules hold
# (Qt Quick, QML and Qt Quick 3D with the shader tools; Qt Multimedia with the FFmpeg codecs; Qt Pdf): a start
# would load them before the window shows.
set -eu
found=$(ldd "$1" | grep -E -o 'lib(Qt6(Quick|Qml|ShaderTools|Multimedia|Pdf)[A-Za-z0-9]*|av(codec|format|util|filter|device)|sw(scale|resample))\.so[.0-9]*' | sort -u | tr '\n' ' ')
if [ -n "$found" ]; then
    echo "$1 loads at start: $found"
    exit 1
fi
