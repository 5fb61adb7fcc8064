import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { BUILTIN_FILE_SOURCES } from "../builtin/files";

const require = createRequire(import.meta.url);

/** The path of a built-in font file inside its installed package. */
export const builtinFilePath = (id: string, which: "regular" | "bold"): string | undefined => {
  const source = BUILTIN_FILE_SOURCES[id];
  const file = source?.[which];
  return source && file ? require.resolve(`${source.package}/${file}`) : undefined;
};

/** The bytes of a built-in font file, read from its installed package. */
export const builtinFileBytes = (id: string, which: "regular" | "bold"): Uint8Array | undefined => {
  const path = builtinFilePath(id, which);
  return path ? new Uint8Array(readFileSync(path)) : undefined;
};
