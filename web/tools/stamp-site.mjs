// Writes the service worker of a built site: the list of files to cache and a cache name made
// from a hash of their contents. Usage: node stamp-site.mjs TEMPLATE SITE_DIR
import {createHash} from 'node:crypto';
import {readFileSync, readdirSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';

const [template, site] = process.argv.slice(2);
if (!template || !site) {
  console.error('usage: node stamp-site.mjs TEMPLATE SITE_DIR');
  process.exit(2);
}
const files = readdirSync(site).filter((f) => f !== 'sw.js' && !f.endsWith('.map')).sort();
const hash = createHash('sha256');
for (const f of files) hash.update(f).update(readFileSync(join(site, f)));
const version = hash.digest('hex').slice(0, 16);
const list = JSON.stringify(['./', ...files]);
const text = readFileSync(template, 'utf8').replace('@VERSION@', version).replace('@FILES@', list);
writeFileSync(join(site, 'sw.js'), text);
console.log(`site ${site}: ${files.length} files, cache ${version}`);
