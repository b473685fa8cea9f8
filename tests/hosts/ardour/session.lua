-- Run by Ardour's Lua interpreter (ardour7-lua, ardour8-lua): a session with
-- one stereo track holding the plug-in in the given format (VST3 or LV2),
-- saved for the Ardour GUI to open.
--   ardourN-lua session.lua SESSION_DIR NAME FORMAT

local sessionDir, name, format = arg[1], arg[2], arg[3]
assert (create_session (sessionDir, name, 48000), "could not create the session")

local track = Session:new_audio_track (2, 2, nil, 1, "Verb", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true):front ()
assert (not track:isnil (), "could not create the track")

local verb = ARDOUR.LuaAPI.new_plugin (Session, "Lumaire Verb", ARDOUR.PluginType[format], "")
assert (not verb:isnil (), "the plug-in was not found (was the bundle scanned?)")
assert (track:add_processor_by_index (verb, 0, nil, true) == 0, "could not insert the plug-in")
Session:save_state ("", false, false, false, false, false)

-- Lua must not hold the track or the plug-in while the session is torn down.
verb, track = nil, nil
collectgarbage ()
close_session ()
