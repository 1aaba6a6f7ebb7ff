// The page's side of the engine worker: requests as promises, and a
// cancel that drops whatever the worker is busy with.
export class Engine {
    constructor() {
        this.ready = null;  // resolves when the worker's module has loaded
        this.spawn();
    }

    // A fresh worker; earlier requests are answered with `cancelled`.
    spawn() {
        this.next_id = 1;
        this.pending = new Map();  // id -> {resolve, reject}
        this.worker = new Worker(new URL('./worker.js', import.meta.url), {type: 'module'});
        this.ready = new Promise((resolve, reject) => {
            this.worker.onmessage = (event) => {
                const msg = event.data;
                if (msg.ready)
                    return resolve();
                if (msg.failed)
                    return reject(new Error(msg.failed));
                const call = this.pending.get(msg.id);
                if (!call)
                    return;
                this.pending.delete(msg.id);
                if (msg.error)
                    call.reject(new Error(msg.error));
                else
                    call.resolve(msg);
            };
            this.worker.onerror = (event) => {
                event.preventDefault();
                reject(new Error(event.message || 'the engine could not start'));
            };
        });
        this.ready.catch(() => {});  // seen by whoever awaits it, not reported twice
    }

    // Sends one request; resolves with the worker's reply.
    call(request) {
        const id = this.next_id++;
        return new Promise((resolve, reject) => {
            this.pending.set(id, {resolve, reject});
            this.worker.postMessage({...request, id});
        });
    }

    // Stops the worker mid-frame and starts another.
    cancel() {
        this.worker.terminate();
        for (const call of this.pending.values())
            call.reject(new Cancelled());
        this.spawn();
    }
}

export class Cancelled extends Error {
    constructor() {
        super('cancelled');
    }
}
