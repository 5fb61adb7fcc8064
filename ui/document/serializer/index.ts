// The serializer: chart archives written and read in the serialize worker,
// with the same functions on the calling thread as the fallback.
export * from "./errors";
export * from "./serialize";
export * from "./protocol";
export * from "./client";
