import { probeFontFile, type FontProbe } from "./probe";

/** A request to the font worker: check one font file. */
export interface FontProbeRequest {
  readonly id: number;
  readonly bytes: Uint8Array;
  readonly maxBytes: number;
}

export type FontProbeReply =
  | { readonly id: number; readonly probe: FontProbe }
  | { readonly id: number; readonly error: string };

/** The worker's answer to one request, with the buffers to transfer back. */
export async function answerFontProbe(
  request: FontProbeRequest,
): Promise<{ reply: FontProbeReply; transfer: Transferable[] }> {
  try {
    const probe = await probeFontFile(request.bytes, request.maxBytes);
    return { reply: { id: request.id, probe }, transfer: probe.ok ? [probe.bytes.buffer as ArrayBuffer] : [] };
  } catch (error) {
    return {
      reply: {
        id: request.id,
        error: (error instanceof Error ? error.message : String(error)).slice(0, 160) || "unreadable",
      },
      transfer: [],
    };
  }
}
