// The page's state in the URL hash, so that every view can be shared
// and reloaded. A hash is outside input: it is read strictly, field by
// field, within the limits of koch-render's options, and anything else
// is refused with a short reason. Nothing in it is ever run or shown as
// markup.
//
//   #p=K                                   viewer, preset K (1 .. 8)
//   #mode=explore&p=K | &g=x,y;x,y;...     explorer, a preset or an own generator
//                     [&c=X,Y] [&z=Z] [&d=N|pixel]

// The page's own bound on a link, read before anything else. Every other
// bound is koch-render's, given by the engine (koch_limits() in
// bridge.cpp): points_min, points_max, depth_max, decimal_text_max (the
// characters of a centre coordinate, a zoom or a generator coordinate),
// zoom_min and zoom_max.
export const hash_max = 8192;

const decimal = /^[+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?$/;

export function default_state(mode = 'view') {
    return {mode, preset: 1, generator: null, center: null, zoom: '1', depth: 'pixel'};
}

class Refused extends Error {}

function refuse(reason) {
    throw new Refused(reason);
}

// A finite decimal number of at most `length` characters, as text.
function number_text(text, name, length) {
    if (text.length > length)
        refuse(`${name} has more than ${length} characters`);
    if (!decimal.test(text) || !Number.isFinite(Number(text)))
        refuse(`${name} is not a decimal number`);
    return text;
}

function read_generator(text, {points_min, points_max, decimal_text_max}) {
    const items = text.split(';');
    if (items.length < points_min || items.length > points_max)
        refuse(`the generator needs ${points_min} to ${points_max} points`);
    return items.map((item) => {
        const xy = item.split(',');
        if (xy.length !== 2)
            refuse('a generator point is not x,y');
        return xy.map((v) => Number(number_text(v, 'a generator coordinate', decimal_text_max)));
    });
}

// Every digit of a centre counts, as many as koch-render reads.
function read_center(text, {decimal_text_max}) {
    const xy = text.split(',');
    if (xy.length !== 2)
        refuse('the centre is not X,Y');
    return xy.map((v) => number_text(v, 'the centre', decimal_text_max));
}

function read_zoom(text, {decimal_text_max, zoom_min, zoom_max}) {
    const z = Number(number_text(text, 'the zoom', decimal_text_max));
    if (!(z >= zoom_min && z <= zoom_max))
        refuse(`the zoom is not within ${zoom_min} to ${zoom_max}`);
    return text;
}

function read_depth(text, {depth_max}) {
    if (text === 'pixel')
        return text;
    if (!/^\d+$/.test(text) || Number(text) > depth_max)
        refuse(`the depth is not 0 to ${depth_max} or pixel`);
    return Number(text);
}

// Fields of the hash as a Map; refuses repeats and anything not key=value.
function fields_of(hash) {
    const fields = new Map();
    for (const part of hash.split('&')) {
        const eq = part.indexOf('=');
        if (eq <= 0)
            refuse('a part of the link is not name=value');
        const key = part.slice(0, eq);
        if (fields.has(key))
            refuse('a name appears twice in the link');
        fields.set(key, part.slice(eq + 1));
    }
    return fields;
}

function read(hash, limits) {
    if (hash.length > hash_max)
        refuse('the link is too long');
    const state = default_state();
    if (hash === '')
        return state;
    const fields = fields_of(hash);
    const mode = fields.get('mode') ?? 'view';
    if (mode !== 'view' && mode !== 'explore')
        refuse('the mode is neither view nor explore');
    state.mode = mode;
    const allowed = mode === 'view' ? ['mode', 'p'] : ['mode', 'p', 'g', 'c', 'z', 'd'];
    for (const key of fields.keys())
        if (!allowed.includes(key))
            refuse('the link has a name this page does not know');
    if (fields.has('p') && fields.has('g'))
        refuse('the link gives both a preset and a generator');
    if (fields.has('p')) {
        if (!/^[1-8]$/.test(fields.get('p')))
            refuse('the preset is not 1 to 8');
        state.preset = Number(fields.get('p'));
    }
    if (fields.has('g')) {
        state.preset = 0;
        state.generator = read_generator(fields.get('g'), limits);
    }
    if (fields.has('c'))
        state.center = read_center(fields.get('c'), limits);
    if (fields.has('z'))
        state.zoom = read_zoom(fields.get('z'), limits);
    if (fields.has('d'))
        state.depth = read_depth(fields.get('d'), limits);
    return state;
}

// Reads a location.hash ('#...' or '') within koch-render's limits, the
// engine's numbers by name. Returns {state, error}: on a refusal, the
// default view of the mode asked for (if that much could be read) and
// the reason.
export function parse_hash(location_hash, limits) {
    const hash = location_hash.startsWith('#') ? location_hash.slice(1) : location_hash;
    try {
        return {state: read(hash, limits), error: ''};
    } catch (e) {
        if (!(e instanceof Refused))
            throw e;
        const explore = /(^|&)mode=explore(&|$)/.test(hash);
        return {state: default_state(explore ? 'explore' : 'view'), error: e.message};
    }
}

// The hash of a state, the inverse of parse_hash.
export function format_hash(state) {
    if (state.mode === 'view')
        return `#p=${state.preset}`;
    const parts = ['mode=explore'];
    if (state.generator)
        parts.push('g=' + state.generator.map(([x, y]) => `${x},${y}`).join(';'));
    else
        parts.push(`p=${state.preset}`);
    if (state.center)
        parts.push(`c=${state.center[0]},${state.center[1]}`);
    parts.push(`z=${state.zoom}`, `d=${state.depth}`);
    return '#' + parts.join('&');
}
