// The page's side of the engine worker: requests as promises, and a
// cancel that drops whatever the worker is busy with. A second worker
// is kept loaded and warm, so that a cancel costs no start-up.
export class Engine {
    constructor() {
        this.next_id = 1;
        this.pending = new Map();  // id -> {resolve, reject}, for the active worker
        this.active = this.start();
        this.spare = this.start();
        this.ready = this.active.ready;  // resolves with {limits, presets, curves} once the first worker has loaded
    }

    // A new worker and the promise of its module being loaded.
    start() {
        const worker = new Worker(new URL('./worker.js', import.meta.url), {type: 'module'});
        const ready = new Promise((resolve, reject) => {
            worker.onmessage = (event) => {
                const msg = event.data;
                if (msg.ready)
                    return resolve({limits: msg.limits, presets: msg.presets, curves: msg.curves});
                if (msg.failed)
                    return reject(new Error(msg.failed));
                if (worker === this.active.worker)
                    this.answer(msg);
            };
            worker.onerror = (event) => {
                event.preventDefault();
                reject(new Error(event.message || 'the engine could not start'));
            };
        });
        ready.catch(() => {});  // seen by whoever awaits it, not reported twice
        return {worker, ready};
    }

    answer(msg) {
        const call = this.pending.get(msg.id);
        if (!call)
            return;
        this.pending.delete(msg.id);
        if (msg.error)
            call.reject(new Error(msg.error));
        else
            call.resolve(msg);
    }

    // Sends one request; resolves with the worker's reply.
    call(request) {
        const id = this.next_id++;
        return new Promise((resolve, reject) => {
            this.pending.set(id, {resolve, reject});
            this.active.worker.postMessage({...request, id});
        });
    }

    // Stops the active worker mid-frame; the spare takes over and a new
    // spare starts loading. Pending requests are answered with Cancelled.
    cancel() {
        this.active.worker.terminate();
        const dropped = [...this.pending.values()];
        this.pending.clear();
        this.active = this.spare;
        this.spare = this.start();
        for (const call of dropped)
            call.reject(new Cancelled());
    }
}

export class Cancelled extends Error {
    constructor() {
        super('cancelled');
    }
}
