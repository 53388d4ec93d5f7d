// The WebAssembly module loaded into Node, for the tests beside this file.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

// A fresh module from MODULE_DIR, started as the page starts it. call(request, text) sends a
// request (an object, or JSON text as a string or bytes) and, when given, a file's bytes as its
// "text"; it returns the parsed answer.
export async function loadCore(moduleDir) {
    const { default: createKampfCore } =
        await import(pathToFileURL(path.join(moduleDir, 'kampfcore.mjs')).href);
    const module = await createKampfCore({
        wasmBinary: fs.readFileSync(path.join(moduleDir, 'kampfcore.wasm')),
    });
    const call = (request, text) => JSON.parse(module.kampfCall(
        typeof request === 'object' && !(request instanceof Uint8Array) ? JSON.stringify(request)
                                                                         : request,
        text));
    return { module, call };
}
