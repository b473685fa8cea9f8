# Completes the Turtle description that the framework's helper writes into
# the LV2 bundle: the parameters' units (the helper writes none), the
# vendor's web address in place of the empty one it writes, which hosts would
# resolve to the bundle's own file, and the editor's sizing in the manifest.
#   cmake -DBUNDLE=<path to the .lv2 folder> -DVENDOR_WEB_ADDRESS=<url> -P lv2-turtle-additions.cmake

# Parameter ID and unit, as the parameter labels name them ("%", " ms", " Hz",
# " kHz"); the reverb type has none.
set(_units
    chorusLevel pc chorusEQ pc delayMix pc delayTime ms delayFeedback pc
    reverbSize pc reverbDecay pc reverbDampen pc preDelay ms
    highPass hz lowPass khz width pc reverbMix pc)

set(_dsp "${BUNDLE}/dsp.ttl")
file(READ "${_dsp}" _turtle)

while(_units)
    list(POP_FRONT _units _id _unit)
    set(_header "plug:${_id}\n\ta lv2:Parameter ;\n")
    string(FIND "${_turtle}" "${_header}" _at)
    if(_at EQUAL -1)
        message(FATAL_ERROR "${_dsp} describes no parameter ${_id}")
    endif()
    string(REPLACE "${_header}" "${_header}\tunits:unit units:${_unit} ;\n" _turtle "${_turtle}")
endwhile()

string(REPLACE "foaf:homepage <> ;" "foaf:homepage <${VENDOR_WEB_ADDRESS}> ;" _turtle "${_turtle}")
string(REPLACE "\t\tfoaf:mbox <> ;\n" "" _turtle "${_turtle}")

file(WRITE "${_dsp}" "${_turtle}")

# The editor sets its own size (the preset column widens it) and the user
# cannot; ui.ttl says so, but hosts built on lilv read a UI's features from
# the manifest only. Without it there, jalv keeps a user-resizable window,
# which grows when the editor asks for more room through ui:resize and never
# shrinks again; with it, the window takes whatever size the editor asks for.
set(_manifest "${BUNDLE}/manifest.ttl")
file(READ "${_manifest}" _turtle)
set(_ui_kind "\ta ui:X11UI ;\n")
set(_sizing "\tlv2:optionalFeature ui:noUserResize ;\n")
string(FIND "${_turtle}" "${_ui_kind}" _at)
if(_at EQUAL -1)
    message(FATAL_ERROR "${_manifest} describes no X11 editor")
endif()
string(FIND "${_turtle}" "${_ui_kind}${_sizing}" _done)
if(_done EQUAL -1)
    string(REPLACE "${_ui_kind}" "${_ui_kind}${_sizing}" _turtle "${_turtle}")
    file(WRITE "${_manifest}" "${_turtle}")
endif()
