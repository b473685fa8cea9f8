# Where things lie on the plug-in's editor (its own coordinates at scale 1)
# and the colours it fills with, for the scenarios that click into it and
# judge its pictures. Sourced by harness.sh. They follow the editor's fixed
# layout (source/editor/LumaireVerbEditor.cpp, SMPresetPanel.cpp, SMPalette.h).

EDITOR_WIDTH=560
EDITOR_WIDTH_WITH_PRESETS=760 # with the 200-pixel preset column open
EDITOR_HEIGHT=468

EDITOR_PRESETS_TOGGLE=(254 20)
EDITOR_CHORUS_LEVEL_KNOB=(52 116)
EDITOR_DECAY_KNOB=(212 272)
EDITOR_DECAY_VALUE=(212 314) # the value under the knob, which takes a typed number
EDITOR_DECAY_DIAL=(178 236 68 62) # x y width height: the knob above its value
# The REVERB section (x y width height), which every factory preset shows
# differently.
EDITOR_REVERB_SECTION=(8 210 544 250)

# The preset column: the browser's rows are 22 pixels high from y 8 (FACTORY,
# Ambient Wash, Guitar Starting Point, Long Verb, Sheltering Sky, USER, ...),
# the name field and SAVE at the bottom.
EDITOR_BROWSER_LONG_VERB=(620 85)
EDITOR_BROWSER_SHELTERING_SKY=(620 107)
EDITOR_PRESET_LIST=(568 8 184 420) # x y width height
EDITOR_PRESET_NAME_FIELD=(632 447)
EDITOR_PRESET_SAVE_BUTTON=(726 447)
EDITOR_PRESET_COLUMN_EMPTY=(700 300) # a point of the column that shows only its background
# Where the browser keeps user presets, under the user's home folder.
EDITOR_PRESET_FOLDER_IN_HOME=".vst3/presets/Farrowgate Plugins/Lumaire Verb"

EDITOR_BACKGROUND=232326
EDITOR_PRESET_COLUMN_BACKGROUND=1E1E21
