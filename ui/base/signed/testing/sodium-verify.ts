// The program's own check for tests: libsodium's strict Ed25519 (the native
// `service_signature_check` calls the same function), reached through
// Python's ctypes, as Node's check takes S + L and small-order keys.
import { execFileSync } from "node:child_process";
import type { VerifySignature } from "../document";

const SCRIPT = `
import base64, ctypes, sys
lib = ctypes.CDLL("libsodium.so.23")
assert lib.sodium_init() >= 0
b = lambda t: base64.urlsafe_b64decode(t + "=" * (-len(t) % 4))
key, sig = b(sys.argv[1]), b(sys.argv[2])
msg = sys.stdin.buffer.read()
ok = len(key) == 32 and len(sig) == 64 and lib.crypto_sign_verify_detached(sig, msg, ctypes.c_ulonglong(len(msg)), key) == 0
print("1" if ok else "0")
`;

export const sodiumVerify: VerifySignature = async (publicKey, message, signature) =>
  execFileSync("/usr/bin/python3", ["-c", SCRIPT, publicKey, signature], { input: message }).toString().trim() === "1";
