// The engine's worker: loads the WebAssembly build of the curve code and
// answers the page's requests, one at a time, with finished pixels.
//
// Request:  {id, op: 'stage', preset, depth}
// Reply:    {id, width, height, limit, rgba: ArrayBuffer}  (rgba transferred;
//           limit: the preset's deepest stage)
//           {id, error: 'text'}
// On start: {ready: true} or {failed: 'text'} when the module cannot load.
import create_engine from './koch_engine.js';

const yellow = 0xff00ffff;  // RGBA bytes ff ff 00 ff, read as a little-endian word
const black = 0xff000000;

let engine = null;     // the module, once instantiated
let scratch = 0;       // engine memory for one picture's bytes
let scratch_size = 0;

// Engine memory of at least `bytes`, reused between requests.
function buffer_of(bytes) {
    if (bytes > scratch_size) {
        if (scratch)
            engine._free(scratch);
        scratch = engine._malloc(bytes);
        scratch_size = bytes;
    }
    return scratch;
}

// One byte per pixel (1: curve) to opaque RGBA, yellow on black.
function to_rgba(bits, width, height) {
    const words = new Uint32Array(width * height);
    for (let i = 0; i < words.length; ++i)
        words[i] = bits[i] ? yellow : black;
    return words.buffer;
}

function stage(msg) {
    const width = 800, height = 600;
    const out = buffer_of(width * height);
    if (engine._koch_preset_stage(msg.preset, msg.depth, out) !== 0)
        return {error: 'no such stage'};
    const bits = new Uint8Array(engine.HEAPU8.buffer, out, width * height);
    const limit = engine._koch_preset_depth(msg.preset);
    return {width, height, limit, rgba: to_rgba(bits, width, height)};
}

const ops = {stage};

self.onmessage = (event) => {
    const msg = event.data;
    const op = ops[msg.op];
    const reply = engine && op ? op(msg) : {error: 'engine not ready'};
    reply.id = msg.id;
    self.postMessage(reply, reply.rgba ? [reply.rgba] : []);
};

try {
    engine = await create_engine();
    self.postMessage({ready: true});
} catch (e) {
    self.postMessage({failed: String(e && e.message || e)});
}
