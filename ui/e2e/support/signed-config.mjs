// Remote settings documents (and other signed documents, such as the font
// catalogue) signed with a key made for the run, for the stand-in maker
// service's GET /api/v1/config; `publicKeys` is the table the tests-only
// program is given (withServiceOverrides).
import { createHash, generateKeyPairSync, sign } from "node:crypto";

const segment = (value) => Buffer.from(JSON.stringify(value)).toString("base64url");

export function configSigner() {
  const { publicKey, privateKey } = generateKeyPairSync("ed25519");
  const raw = Buffer.from(publicKey.export({ format: "jwk" }).x, "base64url");
  const kid = createHash("sha256").update(raw).digest("base64url").slice(0, 12);
  /** The compact JWS of any payload under the header type `typ` (the font catalogue's is "fonts+v1"). */
  const signAs = (typ, payload) => {
    const input = `${segment({ alg: "EdDSA", kid, typ })}.${segment(payload)}`;
    return `${input}.${sign(null, Buffer.from(input), privateKey).toString("base64url")}`;
  };
  return {
    publicKeys: { [kid]: raw.toString("base64url") },
    signAs,
    /** The compact JWS of a payload of `serial` whose `flags` record adds to the required members. */
    sign(serial, flags = {}) {
      const payload = {
        v: 1,
        serial,
        issuedAt: "2026-10-01T00:00:00Z",
        flags: { flags: {}, messages: [], maintenance: { active: false, message: "" }, minimumVersion: null, ...flags },
      };
      return signAs("config+v1", payload);
    },
  };
}

/** The stand-in's route for the settings document (an entity tag, and 304 when it is sent back). */
export const configRoute = (document, etag = '"v1"') => ({
  "/api/v1/config": { etag, body: JSON.stringify({ config: document }) },
});
