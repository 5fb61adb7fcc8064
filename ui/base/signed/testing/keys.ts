// Keys made for a test run, compact signed documents, and a verifier over
// Node's Ed25519 for the tests of signed documents.
import { createHash, generateKeyPairSync, sign, verify, type KeyObject } from "node:crypto";
import type { VerifySignature } from "../document";

export interface TestKey {
  readonly kid: string;
  /** 43 base64url characters. */
  readonly publicKey: string;
  readonly privateKey: KeyObject;
}

export function makeKey(): TestKey {
  const { publicKey, privateKey } = generateKeyPairSync("ed25519");
  const raw = Buffer.from(publicKey.export({ format: "jwk" }).x ?? "", "base64url");
  return {
    kid: createHash("sha256").update(raw).digest("base64url").slice(0, 12),
    publicKey: raw.toString("base64url"),
    privateKey,
  };
}

/** The key id the service gives a public key (43 base64url characters). */
export const kidOf = (publicKey: string): string =>
  createHash("sha256").update(Buffer.from(publicKey, "base64url")).digest("base64url").slice(0, 12);

const segment = (value: unknown) => Buffer.from(JSON.stringify(value)).toString("base64url");

/** A compact JWS of `payload` with the header {alg, kid, typ} and `header` members added or replaced. */
export function signCompact(key: TestKey, typ: string, payload: unknown, header: Record<string, unknown> = {}): string {
  const signed = `${segment({ alg: "EdDSA", kid: key.kid, typ, ...header })}.${segment(payload)}`;
  return `${signed}.${sign(null, Buffer.from(signed), key.privateKey).toString("base64url")}`;
}

/** Node's check; it takes S + L as well as a small-order key, so tests of those use the strict one. */
export const nodeVerify: VerifySignature = async (publicKey, message, signature) => {
  const key = { key: { kty: "OKP", crv: "Ed25519", x: publicKey }, format: "jwk" } as const;
  return verify(null, Buffer.from(message), key, Buffer.from(signature, "base64url"));
};
