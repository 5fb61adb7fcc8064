import { register } from "node:module";

register("./asset-urls.mjs", import.meta.url);
