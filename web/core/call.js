// The JavaScript half of the module's doorway (bindings.cpp), built into kampfcore.mjs: a request
// and its answer pass through memory from the heap, by pointer and length, never through the
// module's small stack, so their size is bounded by memory alone.
//
// Module.kampfCall(request, text) sends `request`, JSON text as a string or as UTF-8 bytes, and,
// when given, `text`: bytes that become the request's "text" as they are (a file as read, which
// need not be UTF-8). It returns the JSON text of the core's answer. Bytes that do not fit in
// memory throw a RangeError before the core sees anything; the core stays usable either way.
Module['kampfCall'] = function (request, text) {
  const requestBytes = typeof request === 'string' ? new TextEncoder().encode(request) : request;
  let requestAt = 0;
  let textAt = 0;
  try {
    requestAt = kampfCopyIn(requestBytes);
    if (text !== undefined) textAt = kampfCopyIn(text);
    const answerAt = _kampf_call(requestAt, requestBytes.length, textAt,
                                 text === undefined ? 0 : text.length) >>> 0;
    return new TextDecoder().decode(HEAPU8.subarray(answerAt, answerAt + (_kampf_answer_size() >>> 0)));
  } finally {
    _free(requestAt);
    _free(textAt);
  }
};

// The core's limit for a fight file in bytes (see kampf_file_size_limit).
Module['kampfFileSizeLimit'] = function () {
  return _kampf_file_size_limit();
};

function kampfCopyIn(bytes) {
  // HEAPU8 is looked up after _malloc: a grown memory has a new view.
  const at = _malloc(Math.max(bytes.length, 1)) >>> 0;
  if (at === 0) throw new RangeError(`out of memory for ${bytes.length} bytes`);
  HEAPU8.set(bytes, at);
  return at;
}
