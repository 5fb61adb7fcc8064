// React reads `process.env.NODE_ENV`, which a page bundled as a library keeps
// as written and the web view does not have: a page that draws with React
// imports this first.
(globalThis as { process?: unknown }).process ??= { env: { NODE_ENV: "production" } };
export {};
