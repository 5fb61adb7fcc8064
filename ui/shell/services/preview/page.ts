/**
 * What the preview needs of the page it runs in: the file chooser and
 * downloads. Kept behind one small interface so the in-memory file logic is
 * tested without a browser.
 */
export interface ChosenFile {
  readonly name: string;
  readonly size: number;
  bytes(): Promise<Uint8Array>;
}

export interface PreviewPage {
  /** Opens the browser's file chooser; null when nothing was chosen. */
  chooseFile(accept: readonly string[]): Promise<ChosenFile | null>;
  /** Starts a download of the bytes under the name; fire and forget. */
  download(name: string, bytes: Uint8Array, type: string): void;
}

const RELEASE_AFTER_MS = 10_000;

export function browserPage(doc: Document = document): PreviewPage {
  return {
    chooseFile(accept) {
      return new Promise((settle) => {
        const input = doc.createElement("input");
        input.type = "file";
        input.accept = accept.join(",");
        input.addEventListener("change", () => {
          const file = input.files?.[0];
          settle(
            file
              ? { name: file.name, size: file.size, bytes: async () => new Uint8Array(await file.arrayBuffer()) }
              : null,
          );
        });
        input.addEventListener("cancel", () => settle(null));
        input.click();
      });
    },
    download(name, bytes, type) {
      const url = URL.createObjectURL(new Blob([bytes as Uint8Array<ArrayBuffer>], { type }));
      const link = doc.createElement("a");
      link.href = url;
      link.download = name;
      link.rel = "noopener";
      doc.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), RELEASE_AFTER_MS);
    },
  };
}
