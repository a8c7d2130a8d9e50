#!/usr/bin/env python3
"""The resources Windows reads from the two programs, read back from the
built executables by an independent PE reader: the application manifest
(common controls 6 and DPI awareness for the window program; Windows 10 and
11 as supported systems and no elevation for both) and the version resource
(product, company, version from the build, file description, original file
name).

    resources.py VERSION WAGEWRIGHT_EXE WAGEWRIGHT_CLI_EXE
"""
import struct
import sys
import xml.etree.ElementTree as ET

RT_VERSION, RT_MANIFEST = 16, 24
WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


def resources(path):
    """{(type, id): bytes} of a PE file's resource section (numeric ids only)."""
    pe = open(path, "rb").read()
    head = struct.unpack_from("<I", pe, 0x3C)[0]
    if pe[head:head + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    sections, optional_size = struct.unpack_from("<2xH12xH", pe, head + 4)
    optional = head + 24
    magic = struct.unpack_from("<H", pe, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    rsrc_rva = struct.unpack_from("<I", pe, directories + 2 * 8)[0]
    if rsrc_rva == 0:
        return {}
    table = optional + optional_size
    spans = []
    for i in range(sections):
        size, rva, raw_size, raw = struct.unpack_from("<IIII", pe, table + 40 * i + 8)
        spans.append((rva, max(size, raw_size), raw))

    def at(rva):
        for start, size, raw in spans:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError("address %#x outside every section" % rva)

    base = at(rsrc_rva)

    def entries(offset):
        named, ids = struct.unpack_from("<HH", pe, base + offset + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", pe, base + offset + 16 + 8 * i)
            yield name, target

    found = {}
    for rtype, types in entries(0):
        for rid, names in entries(types & 0x7FFFFFFF):
            for _, leaf in entries(names & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", pe, base + leaf)
                found[(rtype, rid)] = pe[at(rva):at(rva) + size]
    return found


def version_block(data, offset=0):
    """(key, value bytes, is text, children) of one VS_VERSIONINFO block."""
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    end = data.index(b"\0\0", offset + 6)
    while (end - offset - 6) % 2:  # the terminator starts on a character boundary
        end = data.index(b"\0\0", end + 1)
    key = data[offset + 6:end].decode("utf-16-le")
    pos = (end + 2 + 3) & ~3
    size = value_length * 2 if kind == 1 else value_length
    value = data[pos:pos + size]
    children, child = [], (pos + size + 3) & ~3
    while child < offset + length:
        block = version_block(data, child)
        children.append(block)
        child = (child + struct.unpack_from("<H", data, child)[0] + 3) & ~3
    return key, value, kind == 1, children


def version_info(data):
    """The fixed file version and every string of the version resource."""
    key, fixed, _, children = version_block(data)
    if key != "VS_VERSION_INFO" or struct.unpack_from("<I", fixed)[0] != 0xFEEF04BD:
        raise ValueError("not a version resource")
    ms, ls = struct.unpack_from("<II", fixed, 8)
    file_version = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    strings = {}
    for name, _, _, tables in children:
        if name == "StringFileInfo":
            for _, _, _, values in tables:
                for k, v, _, _ in values:
                    strings[k] = v.decode("utf-16-le").split("\0")[0]
    return file_version, strings


def manifest_facts(data):
    root = ET.fromstring(data)
    facts = set()
    for e in root.iter():
        tag = e.tag.split("}")[-1]
        if tag == "assemblyIdentity" and e.get("name") == "Microsoft.Windows.Common-Controls":
            facts.add("common controls " + e.get("version", ""))
        elif tag == "supportedOS":
            facts.add("supports " + e.get("Id", "").lower())
        elif tag == "requestedExecutionLevel":
            facts.add("level " + e.get("level", ""))
        elif tag == "dpiAwareness":
            facts.add("dpi awareness " + (e.text or "").strip())
    return facts


def main():
    version, gui, cli = sys.argv[1:4]
    numbers = [int(n) for n in version.split(".")]
    quad = tuple(numbers + [0] * (4 - len(numbers)))
    common = {"ProductName": "Wagewright", "CompanyName": "TOVIK Incorporated",
              "FileVersion": version, "ProductVersion": version}
    cases = [
        (gui, "wagewright.exe", "Wagewright",
         {"common controls 6.0.0.0", "dpi awareness PerMonitorV2, PerMonitor"}),
        (cli, "wagewright-cli.exe", "Wagewright command line", set()),
    ]
    failures = []
    for path, name, description, own_facts in cases:
        try:
            found = resources(path)
        except (OSError, ValueError, struct.error) as e:
            failures.append("%s: %s" % (name, e))
            continue
        if (RT_MANIFEST, 1) not in found:
            failures.append("%s: no application manifest" % name)
        else:
            facts = manifest_facts(found[(RT_MANIFEST, 1)])
            wanted = own_facts | {"supports " + WINDOWS_10_AND_11, "level asInvoker"}
            for fact in sorted(wanted - facts):
                failures.append("%s: the manifest lacks %s" % (name, fact))
            if name != "wagewright.exe" and any(f.startswith("common controls") for f in facts):
                failures.append("%s: a console program asks for common controls" % name)
        if (RT_VERSION, 1) not in found:
            failures.append("%s: no version resource" % name)
            continue
        file_version, strings = version_info(found[(RT_VERSION, 1)])
        if file_version != quad:
            failures.append("%s: file version %s, expected %s" % (name, file_version, quad))
        wanted = dict(common, FileDescription=description, OriginalFilename=name)
        for key, value in wanted.items():
            if strings.get(key) != value:
                failures.append("%s: %s is %r, expected %r" % (name, key, strings.get(key), value))
        print("%s: version %s, %s" % (name, ".".join(map(str, file_version)),
                                      ", ".join("%s=%s" % kv for kv in sorted(strings.items()))))
    for f in failures:
        print("resources: " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
