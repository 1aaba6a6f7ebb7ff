// The page: reads the hash, starts the engine worker and runs the mode
// the hash asks for, the viewer or the explorer.
import {Engine} from './engine.js';
import {format_hash, parse_hash} from './hash.js';
import {Viewer} from './viewer.js';

const message = document.getElementById('message');
const viewer_mode = document.getElementById('viewer-mode');

let engine = null;
let viewer = null;
let shown_hash = '';  // the hash the page itself last wrote or read

// A short note above the page; '' removes it. Text only, never markup.
function say(text) {
    message.textContent = text;
    message.hidden = !text;
}

// Puts a state into the address bar without a new history entry.
function write_hash(state) {
    shown_hash = format_hash(state);
    history.replaceState(null, '', shown_hash);
}

function show_viewer(state) {
    viewer_mode.hidden = false;
    if (!viewer) {
        viewer = new Viewer(document.getElementById('viewer'), document.getElementById('prompt'), engine,
                            (k) => {
                                write_hash({mode: 'view', preset: k});
                                viewer.show(k);
                            });
        document.addEventListener('keydown', (event) => {
            if (!viewer_mode.hidden && viewer.key(event))
                event.preventDefault();
        });
    }
    viewer.show(state.preset);
    document.getElementById('viewer').focus();
}

// Shows what the hash asks for; a refused hash gets the default view.
function follow_hash() {
    if (location.hash === shown_hash && shown_hash !== '')
        return;
    const {state, error} = parse_hash(location.hash);
    say(error ? `This link could not be used: ${error}. Showing the default view.` : '');
    if (error)
        write_hash(state);
    else
        shown_hash = location.hash;
    show_viewer(state);
}

async function start() {
    if (typeof WebAssembly !== 'object' || typeof Worker !== 'function') {
        say('This page needs WebAssembly and Web Workers, which this browser does not provide.');
        return;
    }
    engine = new Engine();
    try {
        await engine.ready;
    } catch (e) {
        say(`The curve engine could not start (${e.message}). This page needs WebAssembly.`);
        return;
    }
    window.addEventListener('hashchange', follow_hash);
    follow_hash();
}

start();
