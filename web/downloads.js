// The explorer's downloads: the canvas as PNG, the view as SVG, written
// by the engine with koch-render's own SVG writer, and a recording of
// what the canvas shows as WebM.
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
            on_error(`No SVG: ${e.message.replace(/\.$/, '')}.`);
        return;
    }
    download(new Blob([reply.svg], {type: 'image/svg+xml'}), 'koch.svg');
}

// Records the canvas as WebM (VP9 where the browser has it, else its
// own WebM codec) from now until stop(), which downloads koch.webm.
// A canvas stream has a frame whenever the canvas is drawn, so the video
// holds what the user saw, at most `fps` frames a second.
export class Recording {
    constructor(canvas, fps = 30) {
        const type = ['video/webm;codecs=vp9', 'video/webm'].find((t) => MediaRecorder.isTypeSupported(t));
        this.chunks = [];
        this.recorder = new MediaRecorder(canvas.captureStream(fps), {mimeType: type});
        this.recorder.addEventListener('dataavailable', (e) => {
            if (e.data.size > 0)
                this.chunks.push(e.data);
        });
        this.recorder.start(1000);  // a chunk a second, so that a long recording is not held in one piece
    }

    // Ends the recording; resolves once the file is handed to the browser.
    stop() {
        return new Promise((resolve) => {
            this.recorder.addEventListener('stop', () => {
                for (const track of this.recorder.stream.getTracks())
                    track.stop();
                download(new Blob(this.chunks, {type: 'video/webm'}), 'koch.webm');
                resolve();
            }, {once: true});
            this.recorder.stop();
        });
    }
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
