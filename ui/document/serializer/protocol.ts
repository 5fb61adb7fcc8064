import type { ArchiveReadResult } from "../archive/read";
import { SERIALIZE_FAILED } from "./errors";
import {
  deserializeChart,
  serializeChart,
  type SerializeOptions,
  type SerializeRequest,
  type SerializeResult,
} from "./serialize";

/** A job sent to the serialize worker; `id` comes from the client's counter. */
export type SerializerMessage =
  | { readonly id: number; readonly kind: "serialize"; readonly request: SerializeRequest }
  | { readonly id: number; readonly kind: "deserialize"; readonly bytes: Uint8Array };

/** The worker's answer to one job. */
export type SerializerReply =
  | { readonly id: number; readonly result: SerializeResult | ArchiveReadResult; readonly error?: undefined }
  | {
      readonly id: number;
      readonly error: { readonly code: string; readonly message: string };
      readonly result?: undefined;
    };

/**
 * Runs one job as the worker does and says which buffers to transfer: the
 * archive's and a freshly drawn thumbnail's, never a thumbnail that came in
 * with the request (the caller still holds that one).
 */
export async function answerSerializerMessage(
  message: SerializerMessage,
  options: SerializeOptions = {},
): Promise<{ reply: SerializerReply; transfer: Transferable[] }> {
  try {
    if (message.kind === "deserialize")
      return { reply: { id: message.id, result: deserializeChart(message.bytes) }, transfer: [] };
    const result = await serializeChart(message.request, options);
    const fresh = result.thumbnail && result.thumbnail !== message.request.thumbnail ? [result.thumbnail.buffer] : [];
    return { reply: { id: message.id, result }, transfer: [result.bytes.buffer, ...fresh] };
  } catch (error) {
    const code = (error as { code?: unknown })?.code;
    return {
      reply: {
        id: message.id,
        error: {
          code: typeof code === "string" ? code : SERIALIZE_FAILED,
          message: error instanceof Error ? error.message : String(error),
        },
      },
      transfer: [],
    };
  }
}
