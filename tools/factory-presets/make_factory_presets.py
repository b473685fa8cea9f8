#!/usr/bin/env python3
"""Writes the factory preset files into resources/.

Each file is a VST 3 preset: a header, one component-state chunk and a chunk
list with a single "Comp" entry. The component state is what the plug-in's
VST 3 module stores for an instance: the plug-in's state blob ("VC2!", length,
the one-line XML document, a zero byte) followed by the wrapper's private
block holding the bypass flag. Running this again gives the same bytes.
"""

import pathlib
import re
import struct

ROOT = pathlib.Path(__file__).resolve().parents[2]
AUDIO_MODULE_CLASS_ID = b"ABCDEF019182FAEB467267744C6D5276"
STATE_MAGIC = 0x21324356  # "VC2!"


def parameter_ids():
    """The parameter ids of the plug-in's parameter table, in table order."""
    table = (ROOT / "source" / "processor" / "ParameterTable.h").read_text(encoding="utf-8")
    ids = re.findall(r'\{\s*LumaireVerbDSP::\w+,\s*"(\w+)"', table)
    if not ids:
        raise SystemExit("no parameter rows found in ParameterTable.h")
    return ids


def factory_preset_names():
    """The factory presets' display names, as the build lists them."""
    build = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    line = re.search(r"^set\(LUMAIRE_FACTORY_PRESETS (.*)\)$", build, re.MULTILINE)
    if line is None:
        raise SystemExit("no LUMAIRE_FACTORY_PRESETS in CMakeLists.txt")
    return re.findall(r'"([^"]+)"', line.group(1))


# In ascending byte order, as the plug-in writes its state.
PARAMETER_ORDER = sorted(parameter_ids())

PRESETS = {
    "Ambient Wash": dict(
        chorusLevel="56.0", chorusEQ="76.0", delayMix="42.0", delayTime="303.0",
        delayFeedback="46.0", reverbType="1.0", reverbSize="80.0", reverbDecay="76.0",
        reverbDampen="30.0", preDelay="0.0", highPass="140.0", lowPass="10.0",
        width="99.99999237060547", reverbMix="100.0"),
    "Guitar Starting Point": dict(
        chorusLevel="0.0", chorusEQ="8.0", delayMix="18.0", delayTime="167.0",
        delayFeedback="24.0", reverbType="2.0", reverbSize="40.0", reverbDecay="15.0",
        reverbDampen="20.0", preDelay="10.60000038146973", highPass="50.0", lowPass="10.0",
        width="36.0", reverbMix="16.0"),
    "Long Verb": dict(
        chorusLevel="31.0", chorusEQ="62.0", delayMix="18.0", delayTime="348.0",
        delayFeedback="56.0", reverbType="0.0", reverbSize="87.0", reverbDecay="72.0",
        reverbDampen="57.0", preDelay="8.800000190734863", highPass="300.0", lowPass="10.0",
        width="36.0", reverbMix="21.0"),
    "Sheltering Sky": dict(
        chorusLevel="88.0", chorusEQ="58.0", delayMix="31.0", delayTime="348.0",
        delayFeedback="72.0", reverbType="0.0", reverbSize="87.0", reverbDecay="60.0",
        reverbDampen="25.0", preDelay="16.60000038146973", highPass="160.0", lowPass="8.300000190734863",
        width="150.0", reverbMix="0.0"),
}


def state_document(values):
    if sorted(values) != PARAMETER_ORDER:
        raise SystemExit(f"a preset must give exactly the table's parameters: {sorted(set(values) ^ set(PARAMETER_ORDER))}")
    params = "".join(f'<PARAM id="{pid}" value="{values[pid]}"/>' for pid in PARAMETER_ORDER)
    return f'<?xml version="1.0" encoding="UTF-8"?> <Parameters>{params}</Parameters>'.encode("utf-8")


def state_blob(values):
    text = state_document(values)
    return struct.pack("<II", STATE_MAGIC, len(text)) + text + b"\0"


def wrapper_private_block():
    # A binary value tree "JUCEPrivateData" with one property Bypass = false.
    tree = b"JUCEPrivateData\0" + b"\x01\x01" + b"Bypass\0" + b"\x01\x01\x02" + b"\x00"
    return b"\0" * 8 + tree + struct.pack("<q", len(tree)) + b"JUCEPrivateData"


def vst3_preset(values):
    chunk = state_blob(values) + wrapper_private_block()
    header_size = 48
    list_offset = header_size + len(chunk)
    header = b"VST3" + struct.pack("<i", 1) + AUDIO_MODULE_CLASS_ID + struct.pack("<q", list_offset)
    chunk_list = b"List" + struct.pack("<i", 1) + b"Comp" + struct.pack("<qq", header_size, len(chunk))
    return header + chunk + chunk_list


def main():
    names = factory_preset_names()
    if sorted(names) != sorted(PRESETS):
        raise SystemExit(f"the build's factory presets are {names}, this script writes {list(PRESETS)}")
    out_dir = ROOT / "resources"
    out_dir.mkdir(exist_ok=True)
    for name in names:
        data = vst3_preset(PRESETS[name])
        file_name = name.replace(" ", "_") + ".vstpreset"
        (out_dir / file_name).write_bytes(data)
        print(f"{file_name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
