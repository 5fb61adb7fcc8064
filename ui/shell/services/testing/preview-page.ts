import type { ChosenFile, PreviewPage } from "../preview/page";

export interface Download {
  readonly name: string;
  readonly bytes: Uint8Array;
  readonly type: string;
}

/** A page whose file chooser answers from a queue and which records downloads. */
export function fakePage(chosen: (ChosenFile | null)[] = []) {
  const downloads: Download[] = [];
  const accepts: (readonly string[])[] = [];
  const page: PreviewPage = {
    chooseFile: async (accept) => {
      accepts.push(accept);
      return chosen.shift() ?? null;
    },
    download: (name, bytes, type) => downloads.push({ name, bytes, type }),
  };
  return { page, downloads, accepts };
}

export function chosenFile(name: string, bytes: Uint8Array): ChosenFile {
  return { name, size: bytes.length, bytes: async () => bytes };
}
