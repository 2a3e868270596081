-- Run by ardour7-lua: a session on Ardour's dummy audio backend with one stereo track whose
-- chain is Ardour's own noise generator followed by Resonaut (through Ardour's Linux VST 2
-- hosting). Prints the track's peak level with the effect's Out Level at 0 dB, at +6 dB and
-- at -96 dB. The session folder comes from RESONAUT_SESSION_DIR.
local folder = assert(os.getenv("RESONAUT_SESSION_DIR"), "RESONAUT_SESSION_DIR not set")
assert(AudioEngine:set_backend("None (Dummy)", "", ""), "no dummy backend")
local session = assert(create_session(folder, "resonaut", 48000), "no session")
local track = session:new_audio_track(2, 2, nil, 1, "fx", ARDOUR.PresentationInfo.max_order,
                                      ARDOUR.TrackMode.Normal, true):front()
local noise = ARDOUR.LuaAPI.new_plugin(session, "ACE Noise", ARDOUR.PluginType.Lua, "")
local effect = ARDOUR.LuaAPI.new_plugin(session, "Resonaut", ARDOUR.PluginType.LXVST, "")
if effect:isnil() then
  print("resonaut: not found")
  close_session()
  return
end
track:add_processor_by_index(noise, 0, nil, true)
track:add_processor_by_index(effect, 1, nil, true)
local plugin = effect:to_insert():plugin(0)
print("resonaut: loaded " .. plugin:name() .. ", " .. plugin:parameter_count() .. " parameters")
print("resonaut: parameter 1 " .. plugin:parameter_label(1))
session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)

-- The meter's peak falls slowly: rises show at once, falls need time.
local function level(microseconds)
  ARDOUR.LuaAPI.usleep(microseconds)
  local meter = track:peak_meter()
  return math.max(meter:meter_level(0, ARDOUR.MeterType.MeterPeak),
                  meter:meter_level(1, ARDOUR.MeterType.MeterPeak))
end
print(string.format("resonaut: level 0 dB %.2f", level(1000000)))
ARDOUR.LuaAPI.set_processor_param(effect, 1, 1.0) -- Out Level +6 dB
print(string.format("resonaut: level +6 dB %.2f", level(1000000)))
ARDOUR.LuaAPI.set_processor_param(effect, 1, 0.0) -- Out Level -96 dB
print(string.format("resonaut: level -96 dB %.2f", level(6000000)))
close_session()
