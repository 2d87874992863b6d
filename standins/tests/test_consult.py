"""The consultation service on the stand-in: the demo catalogue, category and
content changes, uploads that register contents, and refusals."""

import secrets

from imagingserver import consult
from imagingserver.store import Store

from .support import CLIENT_ID, CLIENT_SECRET, REDIRECT, ServerTestCase, multipart_body, query_of

API = "/api/v1/consultds/"


class ConsultTest(ServerTestCase):
    def categories(self):
        return {c["strCategoryName"]: c for c in self.ok("GET", API + "categories")["vecCategoryList"]}

    def contents(self, category_id):
        return self.ok("POST", API + "contentsbycategoryid",
                       {"nCategoryId": category_id, "pageNum": 0, "numItems": 100})["contentList"]

    def test_demo_catalogue(self):
        cats = self.categories()
        root = cats["Consult Category"]
        self.assertEqual((root["nCategoryType"], root["nParentsId"]), (3, 0))
        self.assertEqual(cats["My Cases"]["nParentsId"], root["nCategoryId"])
        self.assertTrue(cats["favorites"]["bIsLocked"])
        self.assertEqual(cats["basic"]["nParentsId"], 0)
        carted = self.ok("GET", API + "cartedcategories")["vecCategoryList"]
        self.assertEqual(len(carted), 2)
        kinds = set()
        for c in cats.values():
            kinds.update(x["nContentType"] for x in self.contents(c["nCategoryId"]))
        self.assertEqual(kinds, {1, 3, 4})
        favorites = self.ok("GET", API + "favoritedcontentsbyispremium/ispremium/false")
        self.assertEqual([x["strContentName"] for x in favorites["vecFavoritedContents"]], ["Metal bracket"])
        self.assertIs(favorites["bIsPremium"], False)
        listed = self.ok("GET", "/api/v1/fs/sysfilesbytype/type/LCO")["fileList"]
        self.assertEqual(sorted(listed), ["CST_Frame2x1.lay", "CST_Frame2x2.lay"])
        found = self.ok("GET", API + "categoriesbyname/name/my%20cases")["vecCategoryPassInfo"]
        self.assertEqual(found["strCategoryName"], "My Cases")
        self.assertEqual(self.ok("GET", API + "categoriesbyname/name/None%2FSuch")["vecCategoryPassInfo"], {})

    def test_category_changes(self):
        root = self.categories()["Consult Category"]["nCategoryId"]
        self.ok("POST", API + "categories", {"bIsCarted": False, "bIsLocked": False, "nCategoryId": 99,
                                              "nCategoryOrderNumber": 0, "nCategoryType": 3, "nParentsId": root,
                                              "strCategoryName": "Ortho / Cases"})
        made = self.categories()["Ortho / Cases"]
        self.assertNotEqual(made["nCategoryId"], 99)  # the server assigns the id
        cid = made["nCategoryId"]
        self.ok("PATCH", API + "categoriesbyidandnewname/id/%d/name/Ortho%%20%%2F%%20New" % cid,
                {"nCategoryId": cid, "strNewCategoryName": "Ortho / New"})
        self.assertIn("Ortho / New", self.categories())
        self.fails("PATCH", API + "categoriesbyidandnewname/id/%d/name/Other" % cid,
                   {"nCategoryId": cid, "strNewCategoryName": "Else"})
        self.ok("PUT", API + "cartedcategoriesbyidandiscarted", {"nCategoryId": cid, "bIsCarted": True})
        self.assertIn(cid, [c["nCategoryId"] for c in self.ok("GET", API + "cartedcategories")["vecCategoryList"]])
        # A category that still holds others or contents stays.
        self.fails("DELETE", API + "categoriesbyid/id/%d" % root, expect=409)
        self.ok("DELETE", API + "categoriesbyid/id/%d" % cid)
        self.fails("DELETE", API + "categoriesbyid/id/%d" % cid, expect=404)
        self.fails("DELETE", API + "categoriesbyid/id/-3")
        self.fails("POST", API + "categories", {"nCategoryType": 3, "nParentsId": 9999, "strCategoryName": "x"},
                   expect=404)
        self.fails("POST", API + "categories", {"nCategoryType": 3, "nParentsId": root, "strCategoryName": " "})

    def test_upload_registers_content(self):
        cats = self.categories()
        cid = cats["My Cases"]["nCategoryId"]
        photo = self.call("GET", "/api/v1/fs/filesbytypeandpath/type/IMG/path/20240201_0002.jpg").body
        stored = []
        for _ in range(2):
            body, headers = multipart_body([("type", "SCU"), ("attachedFileName", "Smile"),
                                            ("attachedFile", photo), ("contentId", "0"),
                                            ("categoryId", str(cid)), ("contentFilePath", ""),
                                            ("contentExt", "jpg"), ("contentType", "3"), ("favorite", "false")])
            stored.append(self.ok("POST", "/api/v1/fs/sysfiles", body, headers)["updatedFileName"])
        self.assertEqual(stored, ["Smile.jpg", "Smile_1.jpg"])
        mine = [x for x in self.contents(cid) if x["strContentName"] == "Smile"]
        self.assertEqual([x["strContentFilePath"] for x in mine], stored)
        self.assertEqual(mine[0]["nCategoryType"], 3)
        content_id = mine[0]["nContentId"]
        self.ok("PUT", API + "contentsbyidforlastaccess", {"nContentId": content_id})
        recent = self.ok("GET", API + "contentsbyrecentlyaccessedandispremium/bIsPremium/true")
        self.assertEqual(recent["vecRecentContents"][0]["nContentId"], content_id)
        self.assertIs(recent["bIsPremium"], True)
        self.ok("PUT", API + "favoritedcategoriesbycontentidandisfavorite", {"nContentId": content_id,
                                                                            "bIsFavorite": True})
        self.ok("PATCH", API + "contentsbyidandnewname", {"nContentId": content_id, "strNewContentName": "Grin"})
        self.assertIn("Grin", [x["strContentName"] for x in
                               self.ok("GET", API + "favoritedcontentsbyispremium/ispremium/false")
                               ["vecFavoritedContents"]])
        # DICOM contents get a server thumbnail too.
        dicom = self.call("GET", "/api/v1/fs/filesbytypeandpath/type/IMG/path/20240201_0001.dcm").body
        body, headers = multipart_body([("type", "SCU"), ("attachedFileName", "Ceph"), ("attachedFile", dicom),
                                        ("categoryId", str(cid)), ("contentExt", "dcm"), ("contentType", "3")])
        self.assertEqual(self.ok("POST", "/api/v1/fs/sysfiles", body, headers)["updatedFileName"], "Ceph.dcm")
        self.ok("GET", "/api/v1/fs/sysfilesforthumbnailbytypeandname/type/SCU/name/Ceph.dcm")
        thumb = self.call("GET", "/api/v1/fs/sysfilesnoconversionbytypeandpath/type/UTH/path/"
                          "Ceph_t.jpg/conversion/false").body
        self.assertEqual(thumb[:2], b"\xff\xd8")
        self.ok("DELETE", API + "contentsbyid/id/%d" % content_id)
        self.fails("DELETE", API + "contentsbyid/id/%d" % content_id, expect=404)
        body, headers = multipart_body([("type", "SCU"), ("attachedFileName", "x"), ("attachedFile", b"x"),
                                        ("categoryId", "9999"), ("contentExt", "txt")])
        self.fails("POST", "/api/v1/fs/sysfiles", body, expect=404, headers=headers)
        self.fails("POST", API + "contentsbycategoryid", {"nCategoryId": cid, "pageNum": 0, "numItems": 0})

    def test_writes_need_the_right(self):
        Store(self.data_dir).set_user("assistant", "assistant-pw", {"bSharedContentsEdit": False})
        verifier = secrets.token_urlsafe(64)[:100]
        code = query_of(self.server.authorize(verifier, user="assistant", password="assistant-pw")
                        .header("Location"))["code"]
        token = self.server.token_request({"grant_type": "authorization_code", "redirect_uri": REDIRECT,
                                           "code_verifier": verifier, "code": code},
                                          basic=(CLIENT_ID, CLIENT_SECRET)).json()["access_token"]
        root = self.categories()["Consult Category"]["nCategoryId"]
        reply = self.server.request("POST", API + "categories", {"nCategoryType": 3, "nParentsId": root,
                                                                "strCategoryName": "Nope"}, token=token)
        self.assertEqual(reply.status, 403, reply.body)
        self.assertNotIn("Nope", self.categories())
        self.assertEqual(self.server.request("GET", API + "categories", token=token).status, 200)
        self.assertEqual(len(consult.CATEGORIES), len(self.categories()))
