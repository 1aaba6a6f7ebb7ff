// The explorer's downloads: the canvas as PNG, and the view as SVG,
// written by the engine with koch-render's own SVG writer.
import {Cancelled} from './engine.js';

export function save_png(canvas) {
    canvas.toBlob((blob) => download(blob, 'koch.png'), 'image/png');
}

// request is {curve, view}; on_error(why) hears why there is no SVG
// (more segments than koch-render writes, for one).
export async function save_svg(engine, request, on_error) {
    let reply;
    try {
        reply = await engine.call({op: 'svg', ...request});
    } catch (e) {
        if (!(e instanceof Cancelled))
            on_error(`No SVG: ${e.message}.`);
        return;
    }
    download(new Blob([reply.svg], {type: 'image/svg+xml'}), 'koch.svg');
}

function download(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}
