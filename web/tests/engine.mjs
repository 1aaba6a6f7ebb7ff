// The engine of the built site (KOCH_SITE) under Node.js, without a
// browser: its WebAssembly module and the page's bridge over it, whose
// facts the page's modules take.
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {Bridge} from '../bridge.js';

export async function engine_bridge() {
    const site = process.env.KOCH_SITE;
    if (!site)
        throw new Error('KOCH_SITE must be set');
    // Read as the ES module it is, which Node.js takes a .js file for only
    // beside a package.json that says so; the site has none.
    const source = readFileSync(join(site, 'koch_engine.js'), 'utf8');
    const {default: create_engine} = await import(`data:text/javascript,${encodeURIComponent(source)}`);
    const wasmBinary = readFileSync(join(site, 'koch_engine.wasm'));
    return new Bridge(await create_engine({wasmBinary, locateFile: (name) => name}));
}
