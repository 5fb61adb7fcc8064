import * as z from "zod/mini";
import { ApiOfflineError, FontsOfflineError } from "../../../base/services/errors";
import { asBytes, isCommandRejection, rejectionText, type CommandTransport } from "../../../base/services/transport";
import type {
  ApiGroup,
  FontAnswer,
  FontsGroup,
  ServiceSignaturesGroup,
  SystemFontsGroup,
} from "../../../base/services/types";

const serviceResponseSchema = z.object({
  status: z.int(),
  body: z.string(),
  etag: z.nullable(z.string()),
  retryAfter: z.nullable(z.number()),
});

export function createDesktopApi(transport: CommandTransport): ApiGroup {
  return {
    available: true,
    async request(request) {
      let answer: unknown;
      try {
        answer = await transport.invoke("license_api_request", {
          request: {
            method: request.method,
            path: request.path,
            body: request.body ?? null,
            bearer: request.bearer ?? null,
            ifNoneMatch: request.ifNoneMatch ?? null,
          },
        });
      } catch (rejection) {
        if (isCommandRejection(rejection) && rejection.kind === "offline") {
          throw new ApiOfflineError(rejectionText(rejection), rejection);
        }
        throw new Error(isCommandRejection(rejection) ? rejectionText(rejection) : "the request could not be made");
      }
      const { status, body, etag, retryAfter } = serviceResponseSchema.parse(answer);
      return { status, body, etag, retryAfter };
    },
  };
}

export function createDesktopSignatures(transport: CommandTransport): ServiceSignaturesGroup {
  return {
    async publicKeys() {
      return z.record(z.string(), z.string()).parse(await transport.invoke("service_public_keys", {}));
    },
    async verifyEd25519(publicKey, message, signature) {
      return z.boolean().parse(await transport.invoke("service_signature_check", { publicKey, message, signature }));
    },
  };
}

const frameHeaderSchema = z.object({
  status: z.int(),
  etag: z.nullish(z.string()),
  retryAfter: z.nullish(z.number()),
});

/** Reads the font service's frame: a 32-bit little-endian length, that much JSON, then the body. */
export function parseFontFrame(bytes: Uint8Array): FontAnswer {
  if (bytes.length < 4) throw new Error("font response frame is too short");
  const length = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength).getUint32(0, true);
  if (bytes.length - 4 < length) throw new Error("font response frame is truncated");
  const header = frameHeaderSchema.parse(JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + length))));
  return {
    status: header.status,
    etag: header.etag ?? null,
    retryAfter: header.retryAfter ?? null,
    body: bytes.subarray(4 + length),
  };
}

export function createDesktopFonts(transport: CommandTransport): FontsGroup {
  return {
    available: true,
    async get(path, ifNoneMatch) {
      let answer: unknown;
      try {
        answer = await transport.invoke("fonts_api_get", { path, ifNoneMatch: ifNoneMatch ?? null });
      } catch (rejection) {
        if (isCommandRejection(rejection) && rejection.kind === "offline")
          throw new FontsOfflineError(rejectionText(rejection));
        throw new Error(
          isCommandRejection(rejection) ? rejectionText(rejection) : "the font request could not be made",
        );
      }
      return parseFontFrame(asBytes(answer, "fonts_api_get"));
    },
  };
}

export function createDesktopSystemFonts(transport: CommandTransport): SystemFontsGroup {
  return {
    async list(refresh) {
      return z.array(z.unknown()).parse(await transport.invoke("system_fonts_list", { refresh: refresh ?? false }));
    },
    async bytes(key) {
      return asBytes(await transport.invoke("system_font_bytes", { key }), "system_font_bytes");
    },
  };
}
