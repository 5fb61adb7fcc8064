// Settings documents signed in the test with a key made for the run.
import { signCompact, type TestKey } from "../../../base/signed/testing/keys";

export { makeKey, nodeVerify, type TestKey } from "../../../base/signed/testing/keys";

/** A compact JWS of `payload`; `header` members replace the usual ones. */
export const signDocument = (key: TestKey, payload: unknown, header: Record<string, unknown> = {}): string =>
  signCompact(key, "config+v1", payload, header);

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
