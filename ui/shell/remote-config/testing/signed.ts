// Documents signed in the test with a key made for the run, and a verifier
// over Node's Ed25519, for the remote settings' tests.
import { createHash, generateKeyPairSync, sign, verify, type KeyObject } from "node:crypto";
import type { VerifySignature } from "../verify";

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

const segment = (value: unknown) => Buffer.from(JSON.stringify(value)).toString("base64url");

/** A compact JWS of `payload`; `header` members replace the usual ones. */
export function signDocument(key: TestKey, payload: unknown, header: Record<string, unknown> = {}): string {
  const signed = `${segment({ alg: "EdDSA", kid: key.kid, typ: "config+v1", ...header })}.${segment(payload)}`;
  return `${signed}.${sign(null, Buffer.from(signed), key.privateKey).toString("base64url")}`;
}

/** A payload of serial `serial` with the required members and `flags` members added or replaced. */
export function payloadOf(serial: number, flags: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    v: 1,
    serial,
    issuedAt: "2026-10-01T12:00:00.123456Z",
    flags: {
      flags: { "pattern-maker": true },
      messages: [],
      maintenance: { active: false, message: "" },
      minimumVersion: null,
      ...flags,
    },
  };
}

export const nodeVerify: VerifySignature = async (publicKey, message, signature) => {
  const key = { key: { kty: "OKP", crv: "Ed25519", x: publicKey }, format: "jwk" } as const;
  return verify(null, Buffer.from(message), key, Buffer.from(signature, "base64url"));
};
