-- Run by ardour7-lua: a new session on the dummy back end, one stereo track
-- fed by Ardour's own noise generator into the plug-in, exported to a
-- 32-bit float WAV file.
-- With "bypassed", the plug-in is switched off as Ardour's own button does.
--   ardour7-lua render-in-ardour.lua SESSION_DIR EXPORT_DIR SECONDS PRESET_ID [bypassed]

local sessionDir, exportDir, seconds, presetId, bypassed = arg[1], arg[2], tonumber (arg[3]), arg[4], arg[5] == "bypassed"
local rate = 48000

assert (create_session (sessionDir, "render", rate), "could not create the session")

local track = Session:new_audio_track (2, 2, nil, 1, "Verb", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true):front ()
assert (not track:isnil (), "could not create the track")

local noise = ARDOUR.LuaAPI.new_luaproc (Session, "ACE Noise")
assert (not noise:isnil (), "no noise generator")
assert (track:add_processor_by_index (noise, 0, nil, true) == 0, "could not insert the noise generator")

local verb = ARDOUR.LuaAPI.new_plugin (Session, "Lumaire Verb", ARDOUR.PluginType.VST3, "")
assert (not verb:isnil (), "the plug-in was not found (was the bundle scanned?)")
assert (track:add_processor_by_index (verb, 1, nil, true) == 0, "could not insert the plug-in")
print ("inserted " .. verb:display_name ())
if bypassed then
  verb:to_insert ():enable (false)
  -- Ardour keeps a plug-in that names a bypass parameter running and sets
  -- that parameter; any other plug-in it takes out of the signal path.
  print ("switched off; still processing: " .. tostring (verb:active ()))
end

local export = Session:simple_export ()
export:set_name ("render")
export:set_folder (exportDir)
export:set_range (0, rate * seconds)
assert (export:set_preset (presetId), "no export preset " .. presetId)
assert (export:run_export (), "the export failed")

-- Lua must not hold the track or the plug-in while the session is torn down.
noise, verb, track = nil, nil, nil
collectgarbage ()
close_session ()
